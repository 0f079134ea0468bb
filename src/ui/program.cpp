/*
 * Builds the core and its two windows and switches between them when the core asks. Zacni runs the
 * creation event and then shows the entry window, whose activation continues the start;
 * PrikaziDelaj and ZapriVstop are the core's calls back into the windows.
 */
#include "program.h"

#include "delaj_okno.h"
#include "vstop_okno.h"

namespace kelmor::ui {

Program::Program(Zaslon& zaslon, const std::string& parameter, const std::string& mapa,
                 const std::string& nastavitve)
    : m_zaslon(zaslon, *this),
      m_kelmor(m_zaslon, *this, nastavitve),
      m_parameter(parameter),
      m_mapa(mapa) {
  m_vstopOkno = std::make_unique<VstopOkno>(m_kelmor.Vstop(), m_zaslon);
  m_delajOkno = std::make_unique<DelajOkno>(m_kelmor, m_zaslon);
  // The keyboard goes back to the entry window: a window manager need not hand it on, and
  // without one nothing would.
  QObject::connect(m_delajOkno.get(), &DelajOkno::zaprto, m_vstopOkno.get(), [this] {
    m_vstopOkno->raise();
    m_vstopOkno->activateWindow();
  });
}

// Defined here, where both window types are complete, as the unique_ptr members need for deletion.
Program::~Program() = default;

void Program::Zacni() {
  m_vstopOkno->Dogodek([this] { m_kelmor.FormCreate(m_parameter, m_mapa); });
  m_vstopOkno->show();
  m_vstopOkno->activateWindow();
}

void Program::PrikaziDelaj() {
  m_delajOkno->Prikazi();
  m_delajOkno->show();
  m_delajOkno->raise();
  m_delajOkno->activateWindow();
}

void Program::ZapriVstop() {
  // Hidden first, since Qt by default quits only when the last visible window closes.
  m_delajOkno->hide();
  m_vstopOkno->close();
}

void Program::Posrednik::Osvezi() {
  // The core receives this screen in its constructor, before the windows exist, so both pointers
  // can still be null here.
  if (m_p.m_vstopOkno) m_p.m_vstopOkno->Prikazi();
  if (m_p.m_delajOkno) m_p.m_delajOkno->Prikazi();
  m_z.Osvezi();
}

}  // namespace kelmor::ui
