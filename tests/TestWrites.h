#pragma once

#include "Core/data/WriteRow.h"

// The rows the transport's own tests write with: any path under the method, no
// key, a lost answer told as unknown; keyed, the same with a key; file, a post
// answered by a file whose lost answer is a failure like a read's.
namespace TestWrite {
inline constexpr WriteRow post{"testPost", "POST", u"/**", WriteRow::Retry::harmless, WriteRow::Told::unknown};
inline constexpr WriteRow put{"testPut", "PUT", u"/**", WriteRow::Retry::harmless, WriteRow::Told::unknown};
inline constexpr WriteRow del{"testDelete", "DELETE", u"/**", WriteRow::Retry::harmless, WriteRow::Told::unknown};
inline constexpr WriteRow keyed{"testKeyed", "POST", u"/**", WriteRow::Retry::keyed, WriteRow::Told::unknown};
inline constexpr WriteRow file{"testFile", "POST", u"/**", WriteRow::Retry::harmless, WriteRow::Told::failure};
} // namespace TestWrite
