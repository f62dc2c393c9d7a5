<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="de_DE">
<context>
    <name>Vl::Tavix3::UI::FileSystemProxyModel</name>
    <message>
        <source>The file holds no starting list</source>
        <translation>Die Datei enthält keine Startliste</translation>
    </message>
    <message>
        <source>Vantor Configurations Folder</source>
        <translation>Vantor-Konfigurationsordner</translation>
    </message>
    <message>
        <source>USB Flash Drive</source>
        <translation>USB-Stick</translation>
    </message>
    <message>
        <source>The file's folder does not answer</source>
        <translation>Der Ordner der Datei reagiert nicht</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::Sema</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Yellow Pixel</source>
        <translation>Gelbes Pixel</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Bip</source>
        <translation>Bip</translation>
    </message>
    <message>
        <source>Boop</source>
        <translation>Boop</translation>
    </message>
    <message>
        <source>Long Bip</source>
        <translation>Langer Bip</translation>
    </message>
    <message>
        <source>Long Boop</source>
        <translation>Langer Boop</translation>
    </message>
    <message>
        <source>Repetition time is not valid
The minimum time is %1</source>
        <translation>Wiederholzeit ungültig
Die Mindestzeit beträgt %1</translation>
    </message>
    <message>
        <source>Error to get name</source>
        <translation>Fehler beim Lesen des Namens</translation>
    </message>
    <message>
        <source>Error to get id</source>
        <translation>Fehler beim Lesen der ID</translation>
    </message>
    <message>
        <source>Error to get starting list</source>
        <translation>Fehler beim Lesen der Startliste</translation>
    </message>
    <message>
        <source>Error to set bib number</source>
        <translation>Fehler bei der Startnummer</translation>
    </message>
    <message>
        <source>Error to set time</source>
        <translation>Fehler bei der Uhrzeit</translation>
    </message>
    <message>
        <source>Error to set date</source>
        <translation>Fehler beim Datum</translation>
    </message>
    <message>
        <source>The sequence has no intervals</source>
        <translation>Die Sequenz hat keine Intervalle</translation>
    </message>
    <message>
        <source>Please insert start time and repetition time</source>
        <translation>Bitte Startzeit und Wiederholzeit eingeben</translation>
    </message>
    <message>
        <source>Next start</source>
        <translation>Nächster Start</translation>
    </message>
    <message>
        <source>Start of bib %1 at %2 skipped: the clock went past it</source>
        <translation>Start von Startnummer %1 um %2 übersprungen: die Uhr ist darüber gesprungen</translation>
    </message>
    <message>
        <source>Start at %1 skipped: the clock went past it</source>
        <translation>Start um %1 übersprungen: die Uhr ist darüber gesprungen</translation>
    </message>
    <message>
        <source>Starts from %1 to %2 skipped: the clock went past them</source>
        <translation>Starts von %1 bis %2 übersprungen: die Uhr ist darüber gesprungen</translation>
    </message>
    <message>
        <source>Not started, start during the run of bib %2: bib %1</source>
        <translation>Nicht gestartet, Start während des Laufs von Startnummer %2: Startnummer %1</translation>
    </message>
    <message>
        <source>Not started, same start time as bib %2: bib %1</source>
        <translation>Nicht gestartet, gleiche Startzeit wie Startnummer %2: Startnummer %1</translation>
    </message>
    <message>
        <source>Not started, the clock went past the start: bib %1</source>
        <translation>Nicht gestartet, die Uhr ist über den Start gesprungen: Startnummer %1</translation>
    </message>
    <message>
        <source>Not started, start time passed during the pause: bib %1</source>
        <translation>Nicht gestartet, Startzeit während der Pause verstrichen: Startnummer %1</translation>
    </message>
    <message>
        <source>Not started, start time already passed: bib %1</source>
        <translation>Nicht gestartet, Startzeit schon verstrichen: Startnummer %1</translation>
    </message>
    <message>
        <source>Starts closer together than the sequence lasts, will not start: bib %1</source>
        <translation>Starts dichter als die Dauer der Sequenz, werden nicht gestartet: Startnummer %1</translation>
    </message>
    <message>
        <source>Starts closer together than the sequence lasts, shorter countdown: bib %1</source>
        <translation>Starts dichter als die Dauer der Sequenz, kürzerer Countdown: Startnummer %1</translation>
    </message>
    <message>
        <source>Start of bib %1 at %2 skipped: the program was held up</source>
        <translation>Start von Startnummer %1 um %2 übersprungen: das Programm war angehalten</translation>
    </message>
    <message>
        <source>Start at %1 skipped: the program was held up</source>
        <translation>Start um %1 übersprungen: das Programm war angehalten</translation>
    </message>
    <message>
        <source>Starts from %1 to %2 skipped: the program was held up</source>
        <translation>Starts von %1 bis %2 übersprungen: das Programm war angehalten</translation>
    </message>
    <message>
        <source>Not started, the program was held up at the start: bib %1</source>
        <translation>Nicht gestartet, das Programm war beim Start angehalten: Startnummer %1</translation>
    </message>
    <message>
        <source>Run stopped: the clock was synchronised by the radio partner</source>
        <translation>Lauf gestoppt: die Uhr wurde vom Funkpartner synchronisiert</translation>
    </message>
    <message>
        <source>Run stopped: the service tests took the board</source>
        <translation>Lauf gestoppt: die Servicetests belegen die Anzeigetafel</translation>
    </message>
    <message>
        <source>The service tests have the board: the LAP key starts no run</source>
        <translation>Servicetests aktiv: die LAP-Taste startet keinen Lauf</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::StartingListWorkbook</name>
    <message>
        <source>Row %1 of sheet "%2" is not a start: it needs a bib number other than 0 and a time of day</source>
        <translation>Zeile %1 von Blatt „%2“ ist kein Start: sie braucht eine Startnummer ungleich 0 und eine Uhrzeit</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" is empty, but further rows follow it: remove the empty row</source>
        <translation>Zeile %1 von Blatt „%2“ ist leer, aber es folgen weitere Zeilen: die leere Zeile entfernen</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time that is a plain number: give the cell a time format or write the time as text</source>
        <translation>Zeile %1 von Blatt „%2“ hat als Startzeit eine bloße Zahl: der Zelle ein Zeitformat geben oder die Zeit als Text schreiben</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time of 24 hours or more: a start time is a time of day</source>
        <translation>Zeile %1 von Blatt „%2“ hat eine Startzeit von 24 Stunden oder mehr: eine Startzeit ist eine Uhrzeit</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time with a fraction of a second: give whole seconds</source>
        <translation>Zeile %1 von Blatt „%2“ hat eine Startzeit mit Sekundenbruchteil: ganze Sekunden angeben</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start date that cannot be read</source>
        <translation>Zeile %1 von Blatt „%2“ hat ein unlesbares Startdatum</translation>
    </message>
    <message>
        <source>Sheet "%1" holds no start</source>
        <translation>Blatt „%1“ enthält keinen Start</translation>
    </message>
    <message>
        <source>Hidden rows left out: %1</source>
        <translation>Ausgeblendete Zeilen weggelassen: %1</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time dated %3 but a start date of %4: the two dates must agree</source>
        <translation>Zeile %1 von Blatt „%2“ hat eine Startzeit vom %3, aber das Startdatum %4: die Daten müssen gleich sein</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::FolderAccess</name>
    <message>
        <source>Internal memory does not answer</source>
        <translation>Interner Speicher reagiert nicht</translation>
    </message>
    <message>
        <source>Internal memory answers again</source>
        <translation>Interner Speicher reagiert wieder</translation>
    </message>
    <message>
        <source>USB folder does not answer</source>
        <translation>USB-Ordner reagiert nicht</translation>
    </message>
    <message>
        <source>USB folder answers again</source>
        <translation>USB-Ordner reagiert wieder</translation>
    </message>
    <message>
        <source>A folder does not answer</source>
        <translation>Ein Ordner reagiert nicht</translation>
    </message>
    <message>
        <source>The folder answers again</source>
        <translation>Der Ordner reagiert wieder</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::Sema</name>
    <message>
        <source>ALPINE SKI</source>
        <translation>SKI ALPIN</translation>
    </message>
    <message>
        <source>NORDIK SKI</source>
        <translation>SKI NORDISCH</translation>
    </message>
    <message>
        <source>RALLY</source>
        <translation>RALLYE</translation>
    </message>
    <message>
        <source>SHAKEDOWN</source>
        <translation>SHAKEDOWN</translation>
    </message>
    <message>
        <source>UP HILL NO COUNTDOWN</source>
        <translation>BERG OHNE COUNTDOWN</translation>
    </message>
    <message>
        <source>UP HILL COUNTDOWN</source>
        <translation>BERG MIT COUNTDOWN</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::XlsxDocument</name>
    <message>
        <source>The file cannot be opened</source>
        <translation>Die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Old .xls workbooks cannot be read: save the list as .xlsx</source>
        <translation>Alte .xls-Arbeitsmappen können nicht gelesen werden: die Liste als .xlsx speichern</translation>
    </message>
    <message>
        <source>The file is not a workbook</source>
        <translation>Die Datei ist keine Arbeitsmappe</translation>
    </message>
    <message>
        <source>The workbook has no sheet</source>
        <translation>Die Arbeitsmappe hat kein Tabellenblatt</translation>
    </message>
    <message>
        <source>The workbook is too large</source>
        <translation>Die Arbeitsmappe ist zu groß</translation>
    </message>
    <message>
        <source>The workbook is damaged</source>
        <translation>Die Arbeitsmappe ist beschädigt</translation>
    </message>
    <message>
        <source>The file's folder does not answer</source>
        <translation>Der Ordner der Datei reagiert nicht</translation>
    </message>
</context>
</TS>