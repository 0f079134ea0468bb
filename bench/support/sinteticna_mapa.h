#pragma once

#include <string>

namespace kelmor::bench {

// The synthetic tender of `rows` sheet rows (demo fields) in a temporary folder named after
// `ime`, made once per process and removed at its end. The folder ends with "/".
const std::string& SinteticnaMapa(const std::string& ime, int rows = 10000);

}  // namespace kelmor::bench
