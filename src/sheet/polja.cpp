// Field access and the number text helpers every sheet operation uses.
#include "data/cp1250.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {

// Field numbers start at 1, so 0 is free to mean an unknown name; test for it before indexing
// Polja with the result.
int TKELMOR_DELAJ::DolociPoljeCol(const std::string& ime) {
  const int f = VSTOP.PoljeImeIndex(TrenutnaBaza, ime);
  if (f > 0) return f;
  m_zaslon.Pisk();
  SMMoj(W("Ni našel polja ") + ime + " ???");
  return 0;
}

int TKELMOR_DELAJ::PoljeIndex(const std::string& ime) {
  const int f = DolociPoljeCol(ime);
  return f == 0 ? 0 : slot().Polja[static_cast<size_t>(f)].Stolpec;
}

// A field shown in the grid is read from its cell, so text not yet saved counts. Any other field
// comes from the row buffer and k is ignored, so the caller must have read that row first, as
// SklopTotal does.
std::string TKELMOR_DELAJ::normaliziraj(int f, int k) {
  const BazaSlot& s = slot();
  const int c = s.Polja[static_cast<size_t>(f)].Stolpec;
  std::string t = c >= 0 && c < SG_TEMPLATE_POM.ColCount()
                      ? cp1250::trim(SG_TEMPLATE_POM.Cell(c, k))
                      : cp1250::trim(VSTOP.PoljeVrstice(TrenutnaBaza, f));
  // The points must go first, because the next step makes new ones: "1.234,50" becomes "1234,50"
  // and then "1234.50".
  MenjajString_VP(t, ".", "");
  MenjajString_VP(t, ",", ".");
  return t.empty() ? std::string("?") : t;
}

void TKELMOR_DELAJ::IsciPoljeExt(const std::string& ime, int k, std::string& besedilo,
                                 double& stevilo) {
  stevilo = 0;
  const int f = DolociPoljeCol(ime);
  besedilo = f == 0 ? std::string("?") : normaliziraj(f, k);
  if (besedilo == "?") return;
  if (const auto v = Stevilo::Preberi(besedilo, '.')) stevilo = v->Vrednost();
}

void TKELMOR_DELAJ::MenjajString(std::string& t, const std::string& a, const std::string& b) {
  if (a.empty()) return;
  if (b.find(a) != std::string::npos) {
    // Repeating would never end; one pass from the left replaces what is there.
    std::string out;
    size_t i = 0, p;
    while ((p = t.find(a, i)) != std::string::npos) {
      out.append(t, i, p - i);
      out += b;
      i = p + a.size();
    }
    t = out + t.substr(i);
    return;
  }
  size_t p = 0;
  // Stepping back by the length of a finds a match formed across the join: removing "ab" from
  // "aabb" leaves "ab", which goes too.
  while ((p = t.find(a, p > a.size() ? p - a.size() : 0)) != std::string::npos)
    t.replace(p, a.size(), b);
}

void TKELMOR_DELAJ::MenjajString_VP(std::string& t, std::string a, std::string b) const {
  if (VSTOP.TestProizvajalec == "?????") {
    const auto zamenjaj = [](std::string& x) {
      if (x == ".")
        x = ",";
      else if (x == ",")
        x = ".";
    };
    zamenjaj(a);
    zamenjaj(b);
  }
  MenjajString(t, a, b);
}

void TKELMOR_DELAJ::NastaviM(int x, int y) {
  // Keeps at least 150 between the popup's left edge and the window's right one: at width 800, x
  // 700 becomes 650.
  PopupX = x > SirinaOkna - 150 ? SirinaOkna - 150 : x;
  PopupY = y;
}

}  // namespace kelmor
