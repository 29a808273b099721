// The message-pumping waits on which modal windows and shutdown rely: the caller waits while
// every pending event of the thread keeps running, so other handlers run inside the wait.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/events/waitable_event.h"

namespace vx::runtime {

// Returns once `event` is signalled; waits in 1-millisecond steps that let every pending event
// run. The modal call of a window: the caller makes an event, shows the called window, waits
// here; the called window sets the event as it closes.
void WaitForEvent(platform::events::WaitableEvent& event);

// Returns after `milliseconds`, or earlier when any input or event arrives.
void WaitMilliseconds(std::int32_t milliseconds);

// Starts `program` with `arguments` (split as a command line) and waits, events still running,
// until it ends. A program that cannot be started throws VxError 53 "File not found".
void ShellAndWait(std::string_view program, std::string_view arguments);

}  // namespace vx::runtime
