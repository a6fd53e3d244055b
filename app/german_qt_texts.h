#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts (standard dialog buttons, file dialogs) in German: the German locale and Qt's
// German catalogue (package qt6-translations-l10n). Returns false when the catalogue is missing.
bool installGermanQtTexts(QCoreApplication& application, QTranslator& translator);

// The German texts that Qt's catalogue lacks (the save-as dialog's labels), built with the
// program. Install after installGermanQtTexts so that they are looked up first.
bool installOwnGermanTexts(QCoreApplication& application, QTranslator& translator);
