/*
 * Lowers the soft file size limit for the object's lifetime and ignores SIGXFSZ meanwhile, keeping
 * the previous limit and action to put back.
 */
#include "diskfullat.h"

DiskFullAt::DiskFullAt(qint64 bytes)
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    // The old action is saved here so that the destructor can restore it.
    sigaction(SIGXFSZ, &ignore, &keptAction);
    getrlimit(RLIMIT_FSIZE, &keptLimit);
    rlimit lowered = keptLimit;
    lowered.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &lowered);
}

DiskFullAt::~DiskFullAt()
{
    // The limit goes back before the signal's action, so the low limit never holds while the old
    // action is in place.
    setrlimit(RLIMIT_FSIZE, &keptLimit);
    sigaction(SIGXFSZ, &keptAction, nullptr);
}
