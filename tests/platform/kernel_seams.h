// The platform's internals are compiled into this program; these stand for what they need of the rest of the library.
#pragma once

namespace tav::test {

/// Stands for the settings of a thread, which a worker takes over from its caller.
inline thread_local int threadSetting = 0;

inline int resetsAfterFault = 0;

}  // namespace tav::test
