#ifndef COACH_ASSIGNMENTGRAPH_H
#define COACH_ASSIGNMENTGRAPH_H

#include <vector>

// Solves the linear assignment problem on a square table of integer weights: pairs every
// row with its own column so that the sum of the paired weights is smallest (or, after
// prepareMaximum, the original weights' sum largest). Shortest augmenting paths (LAPJV).
class AssignmentGraph
{
public:
    // Stands for infinity in the searches: weights must differ by less than this.
    static constexpr int INFINITE_WEIGHT = 1000000;

    // A table of n x n weights (n below 1 gives an empty table), all 0.
    explicit AssignmentGraph(int n);

    int getDimension() const { return dimension; }

    // Every weight 0.
    void resetWeights();
    // One entry; row and column must lie in 0..n-1.
    void setWeight(int row, int col, int weight);
    int getWeight(int row, int col) const;

    // Turns the table so that solving maximises: every weight w becomes m - w, m the
    // largest weight but at least -1.
    void prepareMaximum();
    // Solving minimises; the weights are left alone.
    void prepareMinimum();
    bool isMaximize() const { return maximize; }

    // Pairs rows and columns; fills the answers, the potentials and the total cost.
    void solve();

    // The column paired with a row, the row paired with a column (after solve).
    int getAnswerRow(int row) const;
    int getAnswerCol(int col) const;
    int getRowPotential(int row) const;
    int getColPotential(int col) const;
    // Sum of the paired weights (of the table as solved).
    int getTotalCost() const { return totalCost; }

private:
    int& weight(int row, int col) { return weights[static_cast<std::size_t>(row) * dimension + col]; }
    int weight(int row, int col) const { return weights[static_cast<std::size_t>(row) * dimension + col]; }
    void checkIndex(int index) const;

    int dimension;
    // Row after row.
    std::vector<int> weights;
    std::vector<int> answerRow;
    std::vector<int> answerCol;
    std::vector<int> rowPotential;
    std::vector<int> colPotential;
    int totalCost = 0;
    bool maximize = false;
};

#endif
