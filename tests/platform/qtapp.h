// The one QApplication of the platform tests, made on first use (the test
// runner sets QT_QPA_PLATFORM=offscreen).
#pragma once

class QApplication;

QApplication& qtApp();

// Runs the event loop for up to timeoutMs, until done() holds.
bool processEventsUntil(bool (*done)(void*), void* context, int timeoutMs);
