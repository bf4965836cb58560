#include "platform/host.h"

namespace {
Host *&current()
{
    static Host *host = nullptr;
    return host;
}
} // namespace

// The most recently created frame is the frame of the process; a frame that
// goes away leaves none behind.
Host::Host()
{
    current() = this;
}

Host::~Host()
{
    if (current() == this)
        current() = nullptr;
}

Host *Host::instance()
{
    return current();
}
