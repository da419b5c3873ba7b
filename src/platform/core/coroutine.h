#pragma once
// The coroutine library types under one name, zw::co. Standard libraries that predate C++20's
// <coroutine> (libc++ 13, which the web build's clang uses) have them only in
// <experimental/coroutine>, where the compiler then looks for them too.
#if __has_include(<coroutine>)
#include <coroutine>
namespace zw::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zw::co
#else
#include <experimental/coroutine>
namespace zw::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zw::co
#endif
