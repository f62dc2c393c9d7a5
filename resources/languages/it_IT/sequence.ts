<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="it_IT">
<context>
    <name>Vl::Tavix3::UI::FileSystemProxyModel</name>
    <message>
        <source>The file holds no starting list</source>
        <translation>Il file non contiene una lista di partenza</translation>
    </message>
    <message>
        <source>Vantor Configurations Folder</source>
        <translation>Cartella configurazioni Vantor</translation>
    </message>
    <message>
        <source>USB Flash Drive</source>
        <translation>Chiavetta USB</translation>
    </message>
    <message>
        <source>The file's folder does not answer</source>
        <translation>La cartella del file non risponde</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::Sema</name>
    <message>
        <source>Off</source>
        <translation>Spento</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rosso</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Giallo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Yellow Pixel</source>
        <translation>Pixel giallo</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Silenzioso</translation>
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
        <translation>Bip lungo</translation>
    </message>
    <message>
        <source>Long Boop</source>
        <translation>Boop lungo</translation>
    </message>
    <message>
        <source>Repetition time is not valid
The minimum time is %1</source>
        <translation>Tempo di ripetizione non valido
Il tempo minimo è %1</translation>
    </message>
    <message>
        <source>Error to get name</source>
        <translation>Errore nel leggere il nome</translation>
    </message>
    <message>
        <source>Error to get id</source>
        <translation>Errore nel leggere l'id</translation>
    </message>
    <message>
        <source>Error to get starting list</source>
        <translation>Errore nel leggere la lista di partenza</translation>
    </message>
    <message>
        <source>Error to set bib number</source>
        <translation>Errore nel numero di pettorale</translation>
    </message>
    <message>
        <source>Error to set time</source>
        <translation>Errore nell'orario</translation>
    </message>
    <message>
        <source>Error to set date</source>
        <translation>Errore nella data</translation>
    </message>
    <message>
        <source>The sequence has no intervals</source>
        <translation>La sequenza non ha intervalli</translation>
    </message>
    <message>
        <source>Please insert start time and repetition time</source>
        <translation>Inserire l'ora di partenza e il tempo di ripetizione</translation>
    </message>
    <message>
        <source>Next start</source>
        <translation>Prossima partenza</translation>
    </message>
    <message>
        <source>Start of bib %1 at %2 skipped: the clock went past it</source>
        <translation>Partenza del pettorale %1 alle %2 saltata: l'orologio l'ha superata</translation>
    </message>
    <message>
        <source>Start at %1 skipped: the clock went past it</source>
        <translation>Partenza delle %1 saltata: l'orologio l'ha superata</translation>
    </message>
    <message>
        <source>Starts from %1 to %2 skipped: the clock went past them</source>
        <translation>Partenze dalle %1 alle %2 saltate: l'orologio le ha superate</translation>
    </message>
    <message>
        <source>Not started, start during the run of bib %2: bib %1</source>
        <translation>Non partito, partenza durante la sequenza del pettorale %2: pettorale %1</translation>
    </message>
    <message>
        <source>Not started, same start time as bib %2: bib %1</source>
        <translation>Non partito, stessa ora di partenza del pettorale %2: pettorale %1</translation>
    </message>
    <message>
        <source>Not started, the clock went past the start: bib %1</source>
        <translation>Non partito, l'orologio ha superato la partenza: pettorale %1</translation>
    </message>
    <message>
        <source>Not started, start time passed during the pause: bib %1</source>
        <translation>Non partito, ora di partenza passata durante la pausa: pettorale %1</translation>
    </message>
    <message>
        <source>Not started, start time already passed: bib %1</source>
        <translation>Non partito, ora di partenza già passata: pettorale %1</translation>
    </message>
    <message>
        <source>Starts closer together than the sequence lasts, will not start: bib %1</source>
        <translation>Partenze più ravvicinate della durata della sequenza, non partiranno: pettorale %1</translation>
    </message>
    <message>
        <source>Starts closer together than the sequence lasts, shorter countdown: bib %1</source>
        <translation>Partenze più ravvicinate della durata della sequenza, conto alla rovescia ridotto: pettorale %1</translation>
    </message>
    <message>
        <source>Start of bib %1 at %2 skipped: the program was held up</source>
        <translation>Partenza del pettorale %1 alle %2 saltata: il programma era fermo</translation>
    </message>
    <message>
        <source>Start at %1 skipped: the program was held up</source>
        <translation>Partenza delle %1 saltata: il programma era fermo</translation>
    </message>
    <message>
        <source>Starts from %1 to %2 skipped: the program was held up</source>
        <translation>Partenze dalle %1 alle %2 saltate: il programma era fermo</translation>
    </message>
    <message>
        <source>Not started, the program was held up at the start: bib %1</source>
        <translation>Non partito, il programma era fermo alla partenza: pettorale %1</translation>
    </message>
    <message>
        <source>Run stopped: the clock was synchronised by the radio partner</source>
        <translation>Sequenza fermata: l'orologio è stato sincronizzato dal partner radio</translation>
    </message>
    <message>
        <source>Run stopped: the service tests took the board</source>
        <translation>Sequenza fermata: i test di servizio hanno preso il tabellone</translation>
    </message>
    <message>
        <source>The service tests have the board: the LAP key starts no run</source>
        <translation>Test di servizio in corso: il tasto LAP non avvia la sequenza</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::StartingListWorkbook</name>
    <message>
        <source>Row %1 of sheet "%2" is not a start: it needs a bib number other than 0 and a time of day</source>
        <translation>La riga %1 del foglio «%2» non è una partenza: servono un pettorale diverso da 0 e un'ora del giorno</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" is empty, but further rows follow it: remove the empty row</source>
        <translation>La riga %1 del foglio «%2» è vuota, ma altre righe la seguono: eliminare la riga vuota</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time that is a plain number: give the cell a time format or write the time as text</source>
        <translation>La riga %1 del foglio «%2» ha come ora di partenza un semplice numero: dare alla cella un formato orario o scrivere l'ora come testo</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time of 24 hours or more: a start time is a time of day</source>
        <translation>La riga %1 del foglio «%2» ha un'ora di partenza di 24 ore o più: l'ora di partenza è un'ora del giorno</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time with a fraction of a second: give whole seconds</source>
        <translation>La riga %1 del foglio «%2» ha un'ora di partenza con frazioni di secondo: indicare secondi interi</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start date that cannot be read</source>
        <translation>La riga %1 del foglio «%2» ha una data di partenza illeggibile</translation>
    </message>
    <message>
        <source>Sheet "%1" holds no start</source>
        <translation>Il foglio «%1» non contiene partenze</translation>
    </message>
    <message>
        <source>Hidden rows left out: %1</source>
        <translation>Righe nascoste escluse: %1</translation>
    </message>
    <message>
        <source>Row %1 of sheet "%2" has a start time dated %3 but a start date of %4: the two dates must agree</source>
        <translation>La riga %1 del foglio «%2» ha un'ora di partenza del %3 ma la data di partenza %4: le due date devono coincidere</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::FolderAccess</name>
    <message>
        <source>Internal memory does not answer</source>
        <translation>La memoria interna non risponde</translation>
    </message>
    <message>
        <source>Internal memory answers again</source>
        <translation>La memoria interna risponde di nuovo</translation>
    </message>
    <message>
        <source>USB folder does not answer</source>
        <translation>La cartella USB non risponde</translation>
    </message>
    <message>
        <source>USB folder answers again</source>
        <translation>La cartella USB risponde di nuovo</translation>
    </message>
    <message>
        <source>A folder does not answer</source>
        <translation>Una cartella non risponde</translation>
    </message>
    <message>
        <source>The folder answers again</source>
        <translation>La cartella risponde di nuovo</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::Sema</name>
    <message>
        <source>ALPINE SKI</source>
        <translation>SCI ALPINO</translation>
    </message>
    <message>
        <source>NORDIK SKI</source>
        <translation>SCI NORDICO</translation>
    </message>
    <message>
        <source>RALLY</source>
        <translation>RALLY</translation>
    </message>
    <message>
        <source>SHAKEDOWN</source>
        <translation>SHAKEDOWN</translation>
    </message>
    <message>
        <source>UP HILL NO COUNTDOWN</source>
        <translation>SALITA NO COUNTDOWN</translation>
    </message>
    <message>
        <source>UP HILL COUNTDOWN</source>
        <translation>SALITA CON COUNTDOWN</translation>
    </message>
</context>
<context>
    <name>Vl::Tavix3::UI::XlsxDocument</name>
    <message>
        <source>The file cannot be opened</source>
        <translation>Impossibile aprire il file</translation>
    </message>
    <message>
        <source>Old .xls workbooks cannot be read: save the list as .xlsx</source>
        <translation>Le vecchie cartelle di lavoro .xls non sono leggibili: salvare la lista come .xlsx</translation>
    </message>
    <message>
        <source>The file is not a workbook</source>
        <translation>Il file non è una cartella di lavoro</translation>
    </message>
    <message>
        <source>The workbook has no sheet</source>
        <translation>La cartella di lavoro non ha fogli</translation>
    </message>
    <message>
        <source>The workbook is too large</source>
        <translation>La cartella di lavoro è troppo grande</translation>
    </message>
    <message>
        <source>The workbook is damaged</source>
        <translation>La cartella di lavoro è danneggiata</translation>
    </message>
    <message>
        <source>The file's folder does not answer</source>
        <translation>La cartella del file non risponde</translation>
    </message>
</context>
</TS>