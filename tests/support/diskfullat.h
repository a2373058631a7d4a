#pragma once
#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// While it lives, files fill up at `bytes` as on a full disk: the process's
// file size limit is lowered to it, and a write past it fails (EFBIG) rather
// than ending the process with SIGXFSZ. Both are given back at the end.
class DiskFullAt
{
public:
    explicit DiskFullAt(qint64 bytes);
    ~DiskFullAt();
    DiskFullAt(const DiskFullAt &) = delete;
    DiskFullAt &operator=(const DiskFullAt &) = delete;

private:
    rlimit keptLimit{};
    struct sigaction keptAction{};
};
