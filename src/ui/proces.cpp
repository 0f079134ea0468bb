/*
 * Makes a write beyond the file size limit return an error instead of ending the process.
 */
#include "proces.h"

#include <csignal>

namespace kelmor::ui {

void PripraviProces() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kelmor::ui
