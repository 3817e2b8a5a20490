#pragma once

// Makes every editor page of the program known to the main window.
void RegisterEditorPages();
