#pragma once

namespace platform {

// Qt's PDF writer takes two 10 MB buffers for every page it compresses. By
// default the C library maps such blocks fresh from the kernel and hands
// them back after each page, so a long print job spends its time in page
// faults. This keeps blocks of that size in the heap between pages.
void KeepLargeBuffersBetweenPages();

} // namespace platform
