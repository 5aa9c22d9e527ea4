// Cell addresses of the grid: one cell (row, column) and a block of cells.
// -1 stands for "no cell" in either index.
#pragma once

#include <algorithm>

class CCellID {
 public:
  CCellID() : row(-1), col(-1) {}
  CCellID(int nRow, int nCol) : row(nRow), col(nCol) {}

  // Tests only for negative indexes; a cell beyond the last row of some grid still counts as
  // valid.
  int IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID& rhs) const { return row == rhs.row && col == rhs.col; }
  bool operator!=(const CCellID& rhs) const { return !(*this == rhs); }

  int row;
  int col;
};

// Both corners belong to the block, so a single cell has equal minimum and maximum.
class CCellRange {
 public:
  CCellRange() { Set(); }
  CCellRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) { Set(nMinRow, nMinCol, nMaxRow, nMaxCol); }

  // Stores the indexes as given, without sorting them; called without arguments it resets the
  // range to "no cell".
  void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }

  // Well formed: all indexes set and the corners in order. Whether the block
  // lies inside a grid is the grid's question (CGridCtrl::IsValid).
  int IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= m_nMaxCol;
  }
  int InRange(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  int InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
  // Meaningful only for a valid range: rows 1 to 3 and columns 0 to 1 give 3 * 2 = 6, but the
  // unset range, all -1, gives 1.
  int Count() const { return (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1); }

  CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
  // Blocks that do not overlap give a range with its corners out of order, to be recognised by
  // IsValid: rows 0 to 2 and 5 to 7 yield minimum 5 and maximum 2.
  CCellRange Intersect(const CCellRange& rhs) const {
    return CCellRange(std::max(m_nMinRow, rhs.m_nMinRow), std::max(m_nMinCol, rhs.m_nMinCol),
                      std::min(m_nMaxRow, rhs.m_nMaxRow), std::min(m_nMaxCol, rhs.m_nMaxCol));
  }

  int GetMinRow() const { return m_nMinRow; }
  // The setters change one bound and leave the others, so the range may be out of order between
  // two calls.
  void SetMinRow(int minRow) { m_nMinRow = minRow; }
  int GetMinCol() const { return m_nMinCol; }
  void SetMinCol(int minCol) { m_nMinCol = minCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  void SetMaxRow(int maxRow) { m_nMaxRow = maxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMaxCol(int maxCol) { m_nMaxCol = maxCol; }
  int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
  int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }

  bool operator==(const CCellRange& rhs) const {
    return m_nMinRow == rhs.m_nMinRow && m_nMinCol == rhs.m_nMinCol && m_nMaxRow == rhs.m_nMaxRow &&
           m_nMaxCol == rhs.m_nMaxCol;
  }
  bool operator!=(const CCellRange& rhs) const { return !(*this == rhs); }

 protected:
  int m_nMinRow;
  int m_nMinCol;
  int m_nMaxRow;
  int m_nMaxCol;
};
