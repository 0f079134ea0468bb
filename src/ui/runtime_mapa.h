#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace kelmor::ui {

// Without a session (a bare X server, su, ssh) Qt would warn at every start and fall back on a
// folder of its own; the same private folder, made here, keeps the start quiet.
inline void ZagotoviRuntimeMapo() {
  const char* zdaj = std::getenv("XDG_RUNTIME_DIR");
  if (zdaj && *zdaj) return;
  const std::string mapa = "/tmp/runtime-" + std::to_string(getuid());
  struct stat st {};
  if (mkdir(mapa.c_str(), 0700) != 0 && errno != EEXIST) return;
  // Only a folder of our own, closed to others, is a runtime folder.
  if (lstat(mapa.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return;
  if ((st.st_mode & 0777) != 0700 && chmod(mapa.c_str(), 0700) != 0) return;
  setenv("XDG_RUNTIME_DIR", mapa.c_str(), 1);
}

}  // namespace kelmor::ui
