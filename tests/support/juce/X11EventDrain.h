#pragma once

namespace ztest
{
/** Hands every X event the server has generated up to this call to the
    framework's handler (message thread; nothing where there is no X11). */
void handOutPendingXEvents();
} // namespace ztest
