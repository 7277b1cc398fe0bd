#pragma once

#include <cstddef>

// A large block of malloc's that is written from end to end as soon as it is
// made (the text a long answer is inflated into, a long list's rows), in huge
// pages where the system gives them on request. glibc maps such a block by
// itself, fresh from the system, and every 4 KiB page of it costs a fault when
// first written: on a virtual machine a few microseconds a page, and 10,000 rows
// of a kilobyte each are some 2,500 pages, most of what a fresh process's first
// opening of a long list costs beyond a later one. A huge page is one fault per
// 2 MiB.
//
// Only a block mapped by itself is advised: its mapping from its start (malloc's
// and the container's own words before the block's room) to the end of what is
// written, so that the advice holds no byte more than the writing does, and goes
// with the mapping when the block is freed. A block carved from a heap (a process
// whose earlier large blocks raised glibc's threshold for mapping one apart) is
// left as it is: the advice would outlive it there, and the system would fill a
// heap's sparse stretches into whole huge pages later.
//
//     QArrayDataPointer<T> rows(QTypedArrayData<T>::allocate(n));
//     HugeRoom::advise(rows.d_ptr(), rows.data(), n * sizeof(T)); // before the first write
namespace HugeRoom {

// `block` is what malloc answered; [from, from + bytes) lies in it, is not
// written yet and will be written whole. Does nothing elsewhere than on Linux
// with glibc's malloc.
void advise(const void *block, void *from, std::size_t bytes);

// Whether `block`, what malloc answered, is a mapping of its own.
bool mappedApart(const void *block);

// Whether this process's blocks are advised at all: Linux with glibc's own malloc,
// not under the address sanitizer's.
bool advisable();

} // namespace HugeRoom
