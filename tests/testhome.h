#pragma once

#include <QString>

// Every test program runs in a temporary home of its own: linking
// tests/testhome.cpp moves HOME and the XDG folders there before main(). It
// needs Qt Core only, so the core tests link it with the core alone.
namespace TestHome {

// The temporary home the program runs in, and the home it was started with.
QString isolated();
QString real();

} // namespace TestHome
