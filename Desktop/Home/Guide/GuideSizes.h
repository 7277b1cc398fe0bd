#pragma once

// Layout sizes the guide's kit and its window share. A size one of them alone
// uses stays in that file's style struct.
//
//     MText *e = guideErr(text);
//     e->setContentsMargins(0, GuideSizes::blockErrAbove, 0, 0);
namespace GuideSizes {

// Above an error under a whole block (a field with its hints, a number), set
// further apart than guideErr's own room so that it reads as the block's.
inline constexpr int blockErrAbove = 10;

} // namespace GuideSizes
