// The click that ends the script's click waits, as the input handlers give it
// (under the engine lock, which they hold).
#pragma once

namespace q {

struct Engine;

// A click the message window did not take: the main context's click wait and
// click-ending timed waits end; in skip mode layer effects complete.
void main_context_click(Engine& eng);

// The advance operation of the input handlers: the message window takes it
// first, and what it leaves goes to the main context.
void advance_or_click(Engine& eng);

}  // namespace q
