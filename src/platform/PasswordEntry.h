#pragma once

class QLineEdit;

// Makes `edit` a password entry that shows one "*" for every typed character, whatever mask
// the style would draw.
void MakePasswordEntry(QLineEdit* edit);
