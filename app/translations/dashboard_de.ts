<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<!-- German texts that Qt's own German catalogue of Qt 6.4 lacks: the labels of the save-as
     dialog of Qt Quick Dialogs (context: its QML file FileDialog.qml). -->
<context>
    <name>FileDialog</name>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Dateityp</translation>
    </message>
</context>
</TS>
