// The host harness's test host, compiled in here too so the wrapper can be driven in-process
// around a test processor.
#include "../../host/clap/ClapTestHost.cpp"
