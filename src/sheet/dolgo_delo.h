#pragma once

#include "sheet/kelmor_delaj.h"

namespace kelmor {

// For the length of a long operation on the sheet (a workbook run, an import, a transfer):
// selection events off and the fill flag on; on every way out, the failing ones included,
// DogodkiVklop, Polnjenje and the grid's current cell are as they were before.
class DolgoDelo {
 public:
  explicit DolgoDelo(TKELMOR_DELAJ& d)
      : m_d(d),
        m_dogodki(d.DogodkiVklop),
        m_polnjenje(d.Polnjenje),
        m_col(d.SG_TEMPLATE_POM.Col()),
        m_row(d.SG_TEMPLATE_POM.Row()) {
    m_d.DogodkiVklop = false;
    m_d.Polnjenje = true;
  }
  ~DolgoDelo() {
    StringGrid& g = m_d.SG_TEMPLATE_POM;
    m_d.DogodkiVklop = false;
    if (m_row < g.RowCount() && m_col < g.ColCount()) g.MoveTo(m_col, m_row);
    m_d.Polnjenje = m_polnjenje;
    m_d.DogodkiVklop = m_dogodki;
  }
  DolgoDelo(const DolgoDelo&) = delete;
  DolgoDelo& operator=(const DolgoDelo&) = delete;

 private:
  TKELMOR_DELAJ& m_d;
  bool m_dogodki;
  bool m_polnjenje;
  int m_col;
  int m_row;
};

}  // namespace kelmor
