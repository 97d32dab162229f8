// The host harness's helpers (events, transport runs, the main-thread pump), compiled in here
// too so the wrapper can be driven in-process around a test processor. The host itself comes
// from the CLAP host library (linked in tests/host/clap/CMakeLists.txt).
#include "../../host/clap/ClapTestHost.cpp"
