/*
 * Makes writes beyond the file size limit fail with EFBIG.
 */
#include "proces.h"

#include <csignal>

namespace kelmor {

void PripraviProces() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kelmor
