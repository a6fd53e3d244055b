#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts (standard dialog buttons, the save-as dialog and its questions) in German: the
// German locale and Qt's German catalogue (package qt6-translations-l10n). Returns false when the
// catalogue is missing.
bool installGermanQtTexts(QCoreApplication& application, QTranslator& translator);
