<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.0" language="fz">
<context>
    <name>Levels</name>
    <message>
        <source>Unknown XML tag '%1%', skipping element.</source>
        <translation>Balise '%1%' inconnue &amp; ignorée.</translation>
    </message>
    <message><source>error</source><translation>erreur</translation></message>
</context>
</TS>
