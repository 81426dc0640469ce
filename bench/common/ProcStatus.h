#pragma once
// Memory figures of the running process, from /proc/self/status.

namespace bench {

// A "kB" field of /proc/self/status ("VmRSS", "RssAnon", "RssFile"); 0 when absent
long long statusKb(const char* field);

} // namespace bench
