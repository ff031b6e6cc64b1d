/*
 * Swaps in a file size limit and an ignored SIGXFSZ, then puts the earlier ones back.
 */
#include "support/FileSizeLimit.h"

#include <csignal>

namespace tv {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    // Only the soft limit changes, as an unprivileged process cannot raise a lowered hard limit.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

}  // namespace tv
