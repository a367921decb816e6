#pragma once

// Drops the presses, motion and scrolling that reached the display while a
// command held the program: given while the learner's SQL or a chapter's
// check ran, they would be handled once it returns, so that a second click
// on "Run Query" or an F5 would run the text again and a click on the menu
// bar would open a menu. Esc, which stops a run, has done its work by then.
// Releases, crossing and every other event stay, in their order.
void DropQueuedInput();
