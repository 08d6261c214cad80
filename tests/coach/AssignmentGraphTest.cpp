/*
 * Checks a solver that gives each row of a square weight table its own column for the least total.
 * Tables pass through graphOf into a graph, solve() fills the answers, and expectPairing compares
 * both answer directions with the original table. Small tables pin exact results, while random
 * ones are held against a search over all pairings. For a maximum, prepareMaximum must come after
 * the weights are set and before solve(), since it rewrites the weights already there.
 */
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coach/AssignmentGraph.h"

namespace
{

using Table = std::vector<std::vector<int>>;

// The table must be square: its row count gives the dimension and bounds both loops, so a shorter
// row would be read past its end.
AssignmentGraph graphOf(const Table& table)
{
    AssignmentGraph graph(static_cast<int>(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = 0; j < table.size(); ++j)
            graph.setWeight(static_cast<int>(i), static_cast<int>(j), table[i][j]);
    return graph;
}

// The smallest sum over every pairing (or the largest).
int bruteForce(const Table& table, bool largest)
{
    std::vector<int> columns(table.size());
    // next_permutation stops after the last sorted order, so starting from 0, 1, 2 and so on is
    // what makes the loop reach all n! pairings. An empty table still runs the body once and gives
    // 0.
    std::iota(columns.begin(), columns.end(), 0);
    int best = largest ? -2147483647 : 2147483647;
    do
    {
        int sum = 0;
        for (std::size_t i = 0; i < table.size(); ++i)
            sum += table[i][static_cast<std::size_t>(columns[i])];
        best = largest ? std::max(best, sum) : std::min(best, sum);
    } while (std::next_permutation(columns.begin(), columns.end()));
    return best;
}

// The answers form a pairing (each row its own column, the two answers agree) whose sum
// of `table` is `expected`.
void expectPairing(const AssignmentGraph& graph, const Table& table, int expected)
{
    const int n = static_cast<int>(table.size());
    std::vector<bool> used(table.size(), false);
    int sum = 0;
    for (int i = 0; i < n; ++i)
    {
        const int j = graph.getAnswerRow(i);
        // These bounds must hold before j indexes used and table. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_GE(j, 0);
        ASSERT_LT(j, n);
        EXPECT_FALSE(used[static_cast<std::size_t>(j)]) << "column " << j << " twice";
        used[static_cast<std::size_t>(j)] = true;
        EXPECT_EQ(graph.getAnswerCol(j), i);
        sum += table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
    EXPECT_EQ(sum, expected);
}

TEST(AssignmentGraph, SmallSquareProblemsGetTheCheapestPairing)
{
    struct Case
    {
        const char* name;
        Table weights;
        std::vector<int> answerRow;  // empty: any pairing of the least sum
        int totalCost;
    };
    // For three by three, {1, 0, 2} costs 1 + 2 + 2 = 5. In the next case all rows favour column
    // 0, yet one row alone can have it: 5 + 1 + 4 = 10 beats the diagonal's 1 + 7 + 4 = 12.
    const Case cases[] = {
        {"one by one", {{7}}, {0}, 7},
        {"identity is cheapest", {{1, 9}, {9, 1}}, {0, 1}, 2},
        {"crossed is cheapest", {{9, 1}, {1, 9}}, {1, 0}, 2},
        {"three by three", {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}}, {1, 0, 2}, 5},
        {"one column best for all rows", {{1, 5, 6}, {1, 7, 8}, {1, 9, 4}}, {1, 0, 2}, 10},
        {"all equal", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, {}, 9},
        {"negative weights", {{-5, 0, 2}, {-4, -1, 0}, {-3, 3, -8}}, {0, 1, 2}, -14},
        {"four by four",
         {{82, 83, 69, 92}, {77, 37, 49, 92}, {11, 69, 5, 86}, {8, 9, 98, 23}},
         {2, 1, 0, 3},
         140},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AssignmentGraph graph = graphOf(c.weights);
        graph.solve();
        EXPECT_EQ(graph.getTotalCost(), c.totalCost);
        for (std::size_t i = 0; i < c.answerRow.size(); ++i)
            EXPECT_EQ(graph.getAnswerRow(static_cast<int>(i)), c.answerRow[i]) << "row " << i;
        expectPairing(graph, c.weights, c.totalCost);
    }
}

TEST(AssignmentGraph, RandomTablesMatchEveryPairingTried)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round)
    {
        // Sizes run from 1 to 7, which keeps the search to 7! = 5040 pairings at most. As 7 and 3
        // share no factor, each size meets both spreads.
        const int n = 1 + round % 7;
        const int spread = round % 3 == 0 ? 3 : 1000;  // small spreads give many ties
        std::uniform_int_distribution<int> weight(-spread, spread);
        Table table(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n)));
        for (auto& row : table)
            for (int& w : row)
                w = weight(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", n " + std::to_string(n));

        AssignmentGraph graph = graphOf(table);
        graph.solve();
        const int least = bruteForce(table, false);
        EXPECT_EQ(graph.getTotalCost(), least);
        expectPairing(graph, table, least);
        // The potentials are dual: every reduced weight is at least 0, and 0 on the pairing.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
            {
                const int reduced = table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]
                                    - graph.getRowPotential(i) - graph.getColPotential(j);
                EXPECT_GE(reduced, 0) << "row " << i << " column " << j;
                if (graph.getAnswerRow(i) == j)
                {
                    EXPECT_EQ(reduced, 0) << "row " << i;
                }
            }

        AssignmentGraph largest = graphOf(table);
        largest.prepareMaximum();
        EXPECT_TRUE(largest.isMaximize());
        largest.solve();
        // The sum is taken from the original table, because prepareMaximum has replaced the
        // weights in the graph.
        expectPairing(largest, table, bruteForce(table, true));
    }
}

TEST(AssignmentGraph, PrepareMaximumSubtractsFromTheLargestButAtLeastMinusOne)
{
    // The largest weight here is -2, so the subtraction starts from -1 instead: -1 - (-5) = 4 and
    // -1 - (-9) = 8.
    AssignmentGraph graph = graphOf({{-5, -3}, {-2, -9}});
    graph.prepareMaximum();
    EXPECT_EQ(graph.getWeight(0, 0), 4);
    EXPECT_EQ(graph.getWeight(0, 1), 2);
    EXPECT_EQ(graph.getWeight(1, 0), 1);
    EXPECT_EQ(graph.getWeight(1, 1), 8);

    AssignmentGraph positive = graphOf({{4, 1}, {2, 0}});
    positive.prepareMaximum();
    EXPECT_EQ(positive.getWeight(0, 0), 0);
    EXPECT_EQ(positive.getWeight(1, 1), 4);
    // Going back to the minimum clears the flag but keeps the converted weight, 4 - 0 = 4.
    positive.prepareMinimum();
    EXPECT_FALSE(positive.isMaximize());
    EXPECT_EQ(positive.getWeight(1, 1), 4);
}

TEST(AssignmentGraph, SolvingTwiceGivesTheSamePairingAndResetClears)
{
    AssignmentGraph graph = graphOf({{4, 1, 3}, {2, 0, 5}, {3, 2, 2}});
    graph.prepareMinimum();
    graph.solve();
    const std::vector<int> first = {graph.getAnswerRow(0), graph.getAnswerRow(1), graph.getAnswerRow(2)};
    graph.solve();
    EXPECT_EQ(first, (std::vector<int>{graph.getAnswerRow(0), graph.getAnswerRow(1), graph.getAnswerRow(2)}));
    EXPECT_EQ(graph.getTotalCost(), 5);

    graph.resetWeights();
    graph.solve();
    EXPECT_EQ(graph.getTotalCost(), 0);
    EXPECT_EQ(graph.getWeight(2, 2), 0);
}

TEST(AssignmentGraph, EmptyTableSolvesToNothing)
{
    AssignmentGraph graph(0);
    graph.solve();
    EXPECT_EQ(graph.getTotalCost(), 0);
    // A negative size is taken as 0, and solving must still return.
    AssignmentGraph negative(-3);
    EXPECT_EQ(negative.getDimension(), 0);
    negative.solve();
}

TEST(AssignmentGraphDeathTest, IndicesOutsideTheTableStop)
{
    AssignmentGraph graph(18);
    // With 18 rows the valid indices are 0 to 17. EXPECT_DEATH runs its statement in a child
    // process, so the test goes on after the abort.
    EXPECT_DEATH(graph.setWeight(18, 0, 1), "Assertion failed");
    EXPECT_DEATH(graph.getWeight(0, -1), "Assertion failed");
    EXPECT_DEATH(graph.getAnswerRow(18), "Assertion failed");
}

} // namespace
