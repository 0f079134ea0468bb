#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "data/zaslon.h"
#include "sheet/risanje.h"
#include "sheet/stevilo.h"
#include "sheet/string_grid.h"

namespace kelmor {

// The main work window's logic and the state of its controls, without any toolkit. The Qt
// window shows these members and forwards its events to the handlers:
// - navigation (keys, clicks, the program) always asks SG_TEMPLATE_POM.MoveTo(col, row) and then
//   shows the grid's Col()/Row(), whether or not the move was refused (a refused move into a
//   hidden column moves on to the next one itself);
// - a mouse press on a data row calls SG_TEMPLATE_POMMouseDown(row) when the press is not itself
//   a selection (a right press, a press on a fixed column), so that a refused move asks once;
//   a right press then asks PMSGPopup() whether the popup menu opens;
// - an editor opens only while SG_TEMPLATE_POM.Editing is on and writes its UTF-8 text with
//   SetEditTextUtf8(), which refuses (beep and message) what the files cannot hold;
// - painting asks SG_TEMPLATE_POMDrawCell(col, row) for every cell, the header row included;
// - a window close asks FormClose() and stays open when it answers false;
// - after each call the grid's change counters tell what to refresh; Zaslon::Osvezi() is called
//   whenever the core changed the grid behind the Qt side's back.
// Texts are Windows-1250. Platform file failures throw IoNapaka (UTF-8, like every exception),
// which the UI shows at the edge through ZaslonskoBesedilo (data/sporocilo.h).
// Prices are computed in exact decimals (stevilo.h), so the specified roundings hold to the digit.
// Where the handlers live: kelmor_delaj.cpp (preparing the window), napolni.cpp (the fill),
// filtri.cpp (areas, filters, long description), preklic.cpp (undo, closing), polja.cpp (field
// and number text helpers), celica.cpp (checks, prices, writes), sklop.cpp (lots), izbira.cpp
// (selection, lot search), risanje.cpp (drawing).
class TKELMOR_DELAJ {
 public:
  struct SpustniSeznam {  // drop-down list
    std::vector<std::string> Items;
    int ItemIndex = 0;
    bool Viden = false;
  };
  struct PotrditvenoPolje {  // check box
    bool Viden = false;
    bool Checked = false;
  };

  TKELMOR_DELAJ(VstopPodatki& vstop, Zaslon& zaslon);
  TKELMOR_DELAJ(const TKELMOR_DELAJ&) = delete;
  TKELMOR_DELAJ& operator=(const TKELMOR_DELAJ&) = delete;

  VstopPodatki& VSTOP;

  StringGrid SG_TEMPLATE_POM;
  int TrenutnaBaza = 1;
  bool IdentNacin = false;
  bool DogodkiVklop = true;
  bool Polnjenje = false;
  std::string UvozNacin;
  bool CBDOPripravljen = false;
  bool PremikVrstice = false;
  // Told the base row of a row whose lot SklopTotal has just recomputed and written: the row
  // has been saved (also each further row of a lot OdlozeniSklopiTotal recomputes once).
  std::function<void(int baznaVrstica)> ObSklopu;
  // Lot texts collected by a first filter pass; grows as needed, duplicates kept.
  std::vector<std::string> IzborList;

  SpustniSeznam SB_ZAVIHEK;
  bool RadioButton1Checked = true;    // "Vsi sklopi"
  bool RB_SV_POMChecked = false;      // "Samo sklopi z vnosom"
  bool RadioButton11Checked = false;  // "Napake pod-sklopi"
  bool RadioButton13Checked = false;  // "NI Vnosa"
  bool PanelNapolni_POMViden = false;
  PotrditvenoPolje CBDO;
  bool PanelDOViden = false;
  std::string MemoDO;
  std::string EditVseh_POM;
  std::string EditSklop_POM;
  bool Panel24Viden = false;
  bool Panel25Viden = false;
  bool SpeedButton32Viden = false;
  std::string Caption;
  std::string TS_POMCaption;
  int PopupX = 0;
  int PopupY = 0;
  int SirinaOkna = 0;
  int VisinaOkna = 0;

  // Popup menu PMSG.
  static std::string Prekliivnospolja1() { return W("Prekliči popravo polja"); }
  static std::string Prekliipopravovrstice1() { return W("Prekliči popravo vrstice"); }

  // Once at start: flags to their initial values.
  void FormCreate();
  // Binds the grid to the current base and prepares columns, widths and header captions.
  void Pripravi();
  // The column table for slots 1 and 2 (nothing for others); missing fields are reported.
  void VsebinaDef();
  // Shows a non-empty message, then repaints the current row.
  void SMMoj(const std::string& sporocilo);

  // Fills the grid from the current base under a mode word ("", "VSE", "VSE_VNOS_IZBOR",
  // "VSE_NAPSKLOP_IZBOR", "VSE_NIVNOS_IZBOR", "VSE_VNOS", "VSE_NIVNOS", "VSE_NAPSKLOP") and an
  // area word ("" or "ZAVIHEK-" + code). A repeated first fill ("" once filled) changes nothing.
  // A view without rows keeps one empty data row that maps to no base row. Returns true.
  bool NapolniSG(const std::string& mode, const std::string& podrocje);
  // The first pass of a two-pass filter ("VSE_VNOS_IZBOR", "VSE_NAPSKLOP_IZBOR",
  // "VSE_NIVNOS_IZBOR"): the lot list and the row table as NapolniSG builds them under that
  // mode, without the grid rows, which the second pass at once replaces.
  void IzberiSklope(const std::string& mode);

  // Takes the undo copy of grid row `row` (every column's text).
  void NastaviUndo(int row);
  // True when the popup may open: some cell of the current row differs from its undo copy.
  bool PMSGPopup();
  // "C": the current cell gets its undo copy; "R": the whole current row does. Nothing is written.
  void Preklici(const std::string& kaj);
  // Moves off the current row so that it is checked and saved; false keeps the window open.
  bool FormClose();
  // Checks and saves the current row as leaving it would (nothing to do in a closed entry);
  // false, after the check's message, when the row must stay as it is.
  bool ShraniTrenutnoVrstico();
  // Each activation: remembers the window size, switches editing for the current cell, writes
  // the row counter.
  void FormActivate(int sirina, int visina);

  // Field index 1..StPolj by name (case ignored), or 0 after a beep and a message.
  int DolociPoljeCol(const std::string& ime);
  // The grid column showing the field, or 0 when the base has no such field.
  int PoljeIndex(const std::string& ime);
  // Field `ime` of grid row k: the grid cell when a column shows it, else the row buffer.
  // Text is trimmed with "." removed and "," as "."; "?" for an empty value (number 0).
  // A text that is not a number gives 0.
  void IsciPoljeExt(const std::string& ime, int k, std::string& besedilo, double& stevilo);
  // Replaces every occurrence of `a` by `b` (an empty `a` changes nothing).
  static void MenjajString(std::string& t, const std::string& a, const std::string& b);
  // As MenjajString, with "." and "," exchanged when TestProizvajalec is "?????".
  void MenjajString_VP(std::string& t, std::string a, std::string b) const;
  // Popup position from the mouse's screen position, kept 150 pixels inside the window's width.
  void NastaviM(int x, int y);

  // The area word of the present SB_ZAVIHEK selection.
  std::string SeZavihek() const;
  // Editing on for the current row and column `col` when it is an item row and col <= 14, the
  // entry is open and the row's tender discount is sound; off otherwise. It runs after every
  // change of the current cell and after every fill.
  void POM_JeSklop(int col);
  // True when item row k carries a discount from the tender (the hidden column) that is not a
  // number below 100: the bidder cannot correct it, so the row is never checked or stored.
  bool PopustRazpisaNapacen(int k);

  // Filter strip. The radio handlers check their own button (and uncheck the others), refill
  // and hide the panel. SB_ZAVIHEKChange expects SB_ZAVIHEK.ItemIndex already set, CBDOClick
  // expects CBDO.Checked already set. Before any refill the current row is checked and saved;
  // when its check fails the view, the buttons and the area selector stay as they were, so
  // the Qt side shows these members again after every handler.
  void SpeedButton7Click();
  void RadioButton1Click();
  void RB_SV_POMClick();
  void RadioButton11Click();
  void RadioButton13Click();
  void BitBtn6Click();
  void SB_ZAVIHEKChange();
  void CBDOClick();

  // Checks one cell (col >= 1) or the whole row (col <= 0) of grid row k; with mode "D" the
  // collected messages are shown. Recomputes and writes the derived prices where specified.
  bool POM_Celica(int k, int col, const std::string& mode);
  // The same, also giving the collected messages ("" when the cells passed).
  bool POM_Celica(int k, int col, const std::string& mode, std::string& napaka);
  // Parses a numeric cell text and rewrites cell (col, k) in the column's rendering; on failure
  // the cell keeps the text, "Napačna številka\n*text*" joins `napaka`, and 0 is returned.
  Stevilo POM_Stevilo(int col, int k, const std::string& besedilo, std::string& napaka);
  // Writes the trimmed cells od..do of grid row k (k <= 0: the current row) into their fields.
  // Returns "" or the messages of refused writes (a value wider than its numeric field); a
  // grid row that shows no base row writes nothing.
  std::string POM_ZapisiPolje(int od, int do_, int k);
  // The grid column of the first cell that failed the last check (0 when none did).
  int PrviNapacenStolpec() const { return m_prviNapacen; }
  // The column's caption in the sheet's words (its line breaks as blanks).
  std::string NapisStolpca(int col) const;
  // Appends a message to the error text, after a line feed when the text is not empty.
  static void DodajSpor(const std::string& sporocilo, std::string& napaka);
  // The state ("NI", "DEL", "VSI"; "" without Sklop_N) of grid row k's lot; with an empty mode
  // also writes Sklop_total and SSS on the lot's header and every item, in grid and base.
  // Returns "" and writes the refusal messages to `napaka` when a write is refused.
  std::string SklopTotal(int k, const std::string& mode);
  std::string SklopTotal(int k, const std::string& mode, std::string& napaka);
  // A run that leaves every row in turn (the workbook export and import) would recompute a lot
  // of n items n times. While OdlozeniSklopi is set, a row left only joins the list;
  // OdlozeniSklopiTotal then recomputes each lot of the list once and empties it. The refused
  // writes' messages go to `napaka`.
  std::vector<int>* OdlozeniSklopi = nullptr;
  void OdlozeniSklopiTotal(std::vector<int>& vrstice, std::string& napaka);

  // The selection hook of the grid (installed by the constructor).
  bool SG_TEMPLATE_POMSelectCell(int col, int row);
  // How to paint cell (col, row); grows the row when wrapped text needs it.
  RisanjeCelice SG_TEMPLATE_POMDrawCell(int col, int row);
  // A mouse press on grid row `row` (-1 outside the data rows) makes it current.
  void SG_TEMPLATE_POMMouseDown(int row);
  // "Išči sklop": searches the lot typed in EditSklop_POM.
  void SpeedButton30Click();
  void PostaviSeNaSklop_POM(const std::string& edit);

  // What the window says of the entry at a glance (Windows-1250): "" while the bidder's entry is
  // open; that it is closed and read-only; in the export mode, whose folder is loaded.
  std::string StanjeVnosa() const;

  // The long description of grid row k, freshly from the base, trimmed ("" for no base row).
  std::string DolgiOpis(int k);

 private:
  BazaSlot& slot() { return VSTOP.Baze[static_cast<size_t>(TrenutnaBaza)]; }
  const BazaSlot& slot() const { return VSTOP.Baze[static_cast<size_t>(TrenutnaBaza)]; }
  // The base row shown in grid row k, 0 when it shows none (the empty view's row).
  int baznaVrstica(int k) const;
  const std::string& podSklop(int k) const;
  void osveziDolgiOpis(int k);
  // False when the current row could not be saved: nothing changed.
  bool filter(const char* prvi, const char* drugi);
  bool premikVrstice(int row);
  // The program's own move to `row` (nothing checked or saved), with the row's undo copy.
  void premakniBrezPreverjanja(int row);
  // Field f of grid row k as IsciPoljeExt gives its text.
  std::string normaliziraj(int f, int k);
  // The walk of NapolniSG; without `mreza` the grid is left as it is.
  void napolni(const std::string& mode, const std::string& podrocje, bool mreza);
  Stevilo poljeStevilo(const std::string& ime, int k, bool& prisotno);
  // The column's rendering of a numeric text; on failure the trimmed text and a message.
  std::string oblikujStevilo(int col, std::string_view besedilo, std::string& napaka,
                             Stevilo* vrednost = nullptr);
  // The same into `izhod`, in its own buffer (the fill renders every number through one).
  void oblikujSteviloV(int col, std::string_view besedilo, std::string& napaka, std::string& izhod,
                       Stevilo* vrednost = nullptr);
  void preracunaj(int k, const std::string& preverjeno, std::string& napaka);
  void izracunano(int col, int k, const Stevilo& v, bool prazno, std::string& napaka);
  void izracunano(int col, int k, const std::string& besedilo, std::string& napaka);
  // After a passed check of column `col` (<= 0: the row): when every entered and computed number
  // of row k fits its field, the computed ones are stored and "" returned; else the message, and
  // nothing is stored.
  std::string zapisiIzracunane(int k, int col, bool preracunano);
  // The row check failed: the cursor goes to its first failing cell.
  void naPrvoNapako();
  // A discount text that is not a number below 100.
  bool PopustNapacen(const std::string& besedilo);
  std::string popustRazpisa(int k) const;
  // A row whose tender discount is wrong is left without being stored; says so when it changed.
  void opustiVrstico(int k);

  Zaslon& m_zaslon;
  bool m_prvaAktivacija = true;
  int m_prikazanZavihek = 0;  // SB_ZAVIHEK item of the present view
  int m_prviNapacen = 0;
};

}  // namespace kelmor
