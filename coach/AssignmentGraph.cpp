/*
 * Finds the cheapest pairing in stages that share the column potentials and the two answer tables.
 * Column reduction sets the potentials and a first partial pairing, two further stages improve it,
 * and a shortest-path search places the rows that remain. A caller fills the weights, calls
 * prepareMaximum if it wants the largest sum, then solve, and only then reads the answers; a
 * weight changed later does not affect them until solve runs again.
 */
#include "coach/AssignmentGraph.h"

#include <algorithm>

#include "foundation/Assert.h"

AssignmentGraph::AssignmentGraph(int n) : dimension(std::max(n, 0))
{
    const auto count = static_cast<std::size_t>(dimension);
    weights.assign(count * count, 0);
    answerRow.assign(count, -1);
    answerCol.assign(count, -1);
    rowPotential.assign(count, 0);
    colPotential.assign(count, 0);
}

void AssignmentGraph::checkIndex(int index) const
{
    ASSERT(index >= 0 && index < dimension);
}

void AssignmentGraph::resetWeights()
{
    std::fill(weights.begin(), weights.end(), 0);
}

void AssignmentGraph::setWeight(int row, int col, int value)
{
    checkIndex(row);
    checkIndex(col);
    weight(row, col) = value;
}

int AssignmentGraph::getWeight(int row, int col) const
{
    checkIndex(row);
    checkIndex(col);
    return weight(row, col);
}

// Weights 3, 7 and 0 have the largest value 7 and become 4, 0 and 7, so the old 7 is now the
// cheapest. A second call would turn the table back towards minimising.
void AssignmentGraph::prepareMaximum()
{
    int largest = -1;
    for (const int w : weights)
        largest = std::max(largest, w);
    for (int& w : weights)
        w = largest - w;
    maximize = true;
}

void AssignmentGraph::prepareMinimum()
{
    maximize = false;
}

int AssignmentGraph::getAnswerRow(int row) const
{
    checkIndex(row);
    return answerRow[static_cast<std::size_t>(row)];
}

int AssignmentGraph::getAnswerCol(int col) const
{
    checkIndex(col);
    return answerCol[static_cast<std::size_t>(col)];
}

int AssignmentGraph::getRowPotential(int row) const
{
    checkIndex(row);
    return rowPotential[static_cast<std::size_t>(row)];
}

int AssignmentGraph::getColPotential(int col) const
{
    checkIndex(col);
    return colPotential[static_cast<std::size_t>(col)];
}

// Rebuilds all results, so it can be repeated after weights change. With rows (1, 2) and (3, 5),
// row 0 is cheapest in both columns and keeps column 1; row 1 then takes column 0. Column
// potentials end as (0, 2), row potentials as (0, 3), and the total is 5, against 6 for the other
// pairing.
void AssignmentGraph::solve()
{
    const int n = dimension;
    totalCost = 0;
    if (n == 0)
        return;
    const auto count = static_cast<std::size_t>(n);
    std::vector<int>& rowsol = answerRow;
    std::vector<int>& colsol = answerCol;
    std::vector<int>& v = colPotential;
    // Scratch: rows still free, columns in scanning order, how often a row was chosen in the
    // column reduction, distances and predecessors of the shortest-path search.
    std::vector<int> freeRows(count, 0);
    std::vector<int> collist(count, 0);
    std::vector<int> matches(count, 0);
    std::vector<int> d(count, 0);
    std::vector<int> pred(count, 0);
    std::fill(rowsol.begin(), rowsol.end(), -1);

    // Column reduction, last column first.
    for (int j = n - 1; j >= 0; --j)
    {
        int min = weight(0, j);
        int imin = 0;
        for (int i = 1; i < n; ++i)
            if (weight(i, j) < min)
            {
                min = weight(i, j);
                imin = i;
            }
        v[j] = min;
        // A row keeps only the first column it wins, the highest-numbered one since j runs down;
        // columns it wins later stay free.
        if (++matches[imin] == 1)
        {
            rowsol[imin] = j;
            colsol[j] = imin;
        }
        else
            colsol[j] = -1;
    }

    // Reduction transfer.
    int numFree = 0;
    for (int i = 0; i < n; ++i)
    {
        if (matches[i] == 0)
            freeRows[numFree++] = i;
        else if (matches[i] == 1)
        {
            const int j1 = rowsol[i];
            int min = INFINITE_WEIGHT;
            for (int j = 0; j < n; ++j)
                if (j != j1 && weight(i, j) - v[j] < min)
                    min = weight(i, j) - v[j];
            // Lowers the kept column's potential until the row's second choice costs it the same,
            // which makes the column dearer for other rows without spoiling this pairing.
            v[j1] -= min;
        }
    }

    // Augmenting row reduction, twice.
    for (int pass = 0; pass < 2; ++pass)
    {
        int k = 0;
        const int previousFree = numFree;
        numFree = 0;
        while (k < previousFree)
        {
            const int i = freeRows[k++];
            int umin = weight(i, 0) - v[0];
            int j1 = 0;
            int j2 = 0;
            int usubmin = INFINITE_WEIGHT;
            for (int j = 1; j < n; ++j)
            {
                const int h = weight(i, j) - v[j];
                if (h < usubmin)
                {
                    if (h >= umin)
                    {
                        usubmin = h;
                        j2 = j;
                    }
                    else
                    {
                        usubmin = umin;
                        umin = h;
                        j2 = j1;
                        j1 = j;
                    }
                }
            }
            int i0 = colsol[j1];
            if (umin < usubmin)
                v[j1] -= usubmin - umin;
            else if (i0 >= 0)
            {
                // The minimum column is taken: the second one may be free.
                j1 = j2;
                i0 = colsol[j2];
            }
            rowsol[i] = j1;
            colsol[j1] = i;
            if (i0 >= 0)
            {
                // After a strict gain the displaced row is retried at once, in the slot just read.
                // On a tie no potential fell and retrying could go round in circles, so the row
                // waits for the next pass or the path search. numFree never passes k, so no unread
                // row is overwritten.
                if (umin < usubmin)
                    freeRows[--k] = i0;
                else
                    freeRows[numFree++] = i0;
            }
        }
    }

    // Augmentation: a shortest path from each row still free to a free column.
    for (int f = 0; f < numFree; ++f)
    {
        const int freeRow = freeRows[f];
        for (int j = 0; j < n; ++j)
        {
            // Path lengths are reduced costs, weight minus column potential; pred[j] remembers the
            // row from which column j was reached most cheaply.
            d[j] = weight(freeRow, j) - v[j];
            pred[j] = freeRow;
            collist[j] = j;
        }
        int low = 0;  // columns 0..low-1 are finished
        int up = 0;   // columns low..up-1 are at the current minimum distance
        int last = 0;
        int min = 0;
        int endOfPath = -1;
        while (endOfPath < 0)
        {
            if (up == low)
            {
                // Every column has a finished path or a free column exists: the search
                // always ends before the list runs out.
                if (up >= n)
                    break;
                last = low - 1;
                min = d[collist[up++]];
                for (int k = up; k < n; ++k)
                {
                    const int j = collist[k];
                    const int h = d[j];
                    if (h <= min)
                    {
                        if (h < min)
                        {
                            up = low;
                            min = h;
                        }
                        collist[k] = collist[up];
                        collist[up++] = j;
                    }
                }
                for (int k = low; k < up; ++k)
                    if (colsol[collist[k]] < 0)
                    {
                        endOfPath = collist[k];
                        break;
                    }
            }
            if (endOfPath >= 0)
                break;
            const int j1 = collist[low++];
            const int i = colsol[j1];
            // Taking h off makes v2 the distance to j through row i: min plus the reduced cost of
            // (i, j), less that of the row's own column j1.
            const int h = weight(i, j1) - v[j1] - min;
            for (int k = up; k < n; ++k)
            {
                const int j = collist[k];
                const int v2 = weight(i, j) - v[j] - h;
                if (v2 < d[j])
                {
                    pred[j] = i;
                    if (v2 == min)
                    {
                        if (colsol[j] < 0)
                        {
                            endOfPath = j;
                            break;
                        }
                        collist[k] = collist[up];
                        collist[up++] = j;
                    }
                    d[j] = v2;
                }
            }
        }
        if (endOfPath < 0)
            continue;

        // Only columns finished at an earlier, smaller distance need a new potential; those at the
        // current minimum would change by 0.
        for (int k = 0; k <= last; ++k)
        {
            const int j1 = collist[k];
            v[j1] += d[j1] - min;
        }
        int i = -1;
        do
        {
            // Walks back from the free column, giving each row the column just reached and passing
            // on its old one. The old entry of freeRow may be stale, but the loop ends before
            // following it.
            i = pred[endOfPath];
            colsol[endOfPath] = i;
            const int j1 = endOfPath;
            endOfPath = rowsol[i];
            rowsol[i] = j1;
        } while (i != freeRow);
    }

    for (int i = 0; i < n; ++i)
    {
        const int j = rowsol[i];
        if (j < 0)
            continue;
        // Row and column potential now add up to the weight of each pair, so all potentials
        // together sum to totalCost.
        rowPotential[i] = weight(i, j) - v[j];
        totalCost += weight(i, j);
    }
}
