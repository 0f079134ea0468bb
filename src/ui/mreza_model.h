#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "sheet/risanje.h"
#include "sheet/string_grid.h"

namespace kelmor::ui {

// A Qt model over the core string grid: model row m is grid row m + 1 (grid row 0 is the
// header), model column c is grid column c. The core owns every text; the model only reports
// what changed, which it learns from the grid's change counters.
class MrezaModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using Risar = std::function<RisanjeCelice(int col, int row)>;

  MrezaModel(StringGrid& grid, Risar risar, QObject* parent = nullptr);

  StringGrid& Grid() const { return m_grid; }
  // The core's drawing rules for grid cell (col, row); row 0 is the header.
  RisanjeCelice Risi(int col, int row) const { return m_risar(col, row); }
  int GridVrstica(const QModelIndex& i) const { return i.row() + m_grid.FixedRows(); }
  QModelIndex Indeks(int col, int gridRow) const {
    return index(gridRow - m_grid.FixedRows(), col);
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& i, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& i) const override;
  // The in-place editor's text goes into the core's current cell.
  bool setData(const QModelIndex& i, const QVariant& value, int role) override;

  // Compares the grid's change counters with those last seen and tells the views.
  void Osvezi();

 signals:
  void strukturaSpremenjena();
  void visineSpremenjene();
  void trenutnaSpremenjena();

 private:
  StringGrid& m_grid;
  Risar m_risar;
  StringGrid::ChangeCounters m_videno;
  int m_vrstice = 0;
  int m_stolpci = 0;
};

}  // namespace kelmor::ui
