<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="it_IT">
<context>
    <name>Vl::Tavix3::UI::EventsLog</name>
    <message>
        <source>Events log cannot be written</source>
        <translation>Registro eventi non scrivibile</translation>
    </message>
    <message>
        <source>Events log written again</source>
        <translation>Registro eventi di nuovo scritto</translation>
    </message>
</context>
</TS>