#pragma once

// Shows in the window, as an alert, what the storage layer reports on its own (StorageNotices),
// whichever thread made the access. Call once, on the user-interface thread.
void showStorageNoticesAsAlerts();
