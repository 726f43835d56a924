/*
 * Each thread keeps its own last error code, which these two calls read and replace.
 */
#include "platform/win/kernel/Errors.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD errorCode) { lastError = errorCode; }
