<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OndaraCli</name>
    <message>
        <source>Uso: ondara-cli COMANDO FILE [OPZIONI]

I numeri dei bioritmi di Ondara senza aprire una finestra. Ogni comando legge
un file .bio (un bioritmo) o .osy (un sistema) come lo legge il programma.

Comandi:
  stato FILE.bio [--data DATA] [--cicli-secondari]
                                       stato del giorno: i quattro valori
                                       (da -10 a 10) e la loro tendenza
  previsioni FILE.bio [--data DATA]    prossima inversione, prossimo massimo e
                                       prossimo minimo della media
  settimana FILE.bio [--data DATA]     la settimana della data: per ogni mezza
                                       giornata la classe di ogni ciclo
                                       (critico, stabile, ottimo)
  sistema FILE.osy [--data DATA]       statistiche e previsione del sistema
  compatibilita FILE.osy NOME1 NOME2   le quattro percentuali di compatibilità
  cerca FILE.osy --da DATA --a DATA [--membri NOME,NOME...] [--nessun-critico]
          [--minimo VALORE]
                                       i giorni del periodo (fino a 10 anni) in
                                       cui le persone scelte (senza --membri:
                                       tutte) soddisfano le condizioni, dal
                                       migliore per la media, con i quattro
                                       valori di ognuno
  importa FILE.vcf|FILE.csv --sistema FILE.osy
                                       aggiunge al sistema (creandolo se non
                                       esiste) le persone di una rubrica vCard
                                       o di una tabella CSV con nome e data di
                                       nascita; elenca quelle escluse e perché
  critici FILE.bio [--da DATA] [--a DATA] [--ics FILE.ics]
          [--promemoria HH:MM | --promemoria-giorno HH:MM]
                                       i giorni critici del periodo (semplici,
                                       doppi, tripli); con --ics li scrive anche
                                       come calendario iCalendar

Opzioni:
  --data DATA    la data di calcolo (senza: quella salvata nel file)
  --da DATA      inizio del periodo (per critici, senza: la data di calcolo
                 del file)
  --a DATA       fine del periodo, compresa (per critici, senza: 365 giorni in
                 tutto)
  --ics FILE     scrive i giorni critici in un file .ics
  --promemoria HH:MM
                 con --ics: un promemoria per ogni giorno critico, la sera
                 prima all&apos;ora data (20:00: alle 20 del giorno prima)
  --promemoria-giorno HH:MM
                 con --ics: il promemoria il giorno stesso all&apos;ora data
  --cicli-secondari
                 con stato: anche i cicli intuitivo (38 giorni), estetico
                 (43), della consapevolezza (48) e spirituale (53)
  --membri NOMI  con cerca: le persone scelte, i nomi separati da virgole
  --nessun-critico
                 con cerca: solo i giorni in cui nessuna persona scelta ha
                 un giorno critico
  --minimo VALORE
                 con cerca: solo i giorni in cui la media di ogni persona
                 scelta (da -10 a 10, non arrotondata) è almeno VALORE
  --sistema FILE con importa: il file .osy del sistema
  --json         risultato in JSON
  --csv          risultato come tabella CSV (separatore &apos;;&apos;); non per sistema
                 e importa
  --lingua LINGUA
                 la lingua dei testi: it (italiano, senza l&apos;opzione né la
                 variabile ONDARA_LINGUA) o en (inglese); il JSON non cambia
  -h, --help     questo aiuto

Le date si scrivono come nella finestra di inserimento: 25/12/1981, 05-06-85,
13 novembre 1945, 13 Nov 1945, 1981-12-25, oppure &apos;oggi&apos;.

Stato di uscita: 0 riuscito, 1 file illeggibile o senza bioritmo, 2 uso errato.
Per importa: 0 quando la rubrica è stata letta (anche con persone escluse), 1
quando la rubrica o il sistema non si possono leggere o il sistema non si può
scrivere.
</source>
        <translation>Usage: ondara-cli COMMAND FILE [OPTIONS]

Ondara&apos;s biorhythm numbers without opening a window. Every command reads
a .bio file (one biorhythm) or an .osy file (a system) as the program does.

Commands:
  stato FILE.bio [--data DATE] [--cicli-secondari]
                                       state of the day: the four values
                                       (-10 to 10) and their trend
  previsioni FILE.bio [--data DATE]    next sign change, next maximum and
                                       next minimum of the mean
  settimana FILE.bio [--data DATE]     the week of the date: for each half
                                       day the class of each cycle
                                       (critical, stable, optimal)
  sistema FILE.osy [--data DATE]       statistics and forecast of the system
  compatibilita FILE.osy NAME1 NAME2   the four compatibility percentages
  cerca FILE.osy --da DATE --a DATE [--membri NAME,NAME...] [--nessun-critico]
          [--minimo VALUE]
                                       the days of the period (up to 10 years)
                                       on which the chosen people (without
                                       --membri: everyone) meet the
                                       conditions, best mean first, with the
                                       four values of each
  importa FILE.vcf|FILE.csv --sistema FILE.osy
                                       adds to the system (creating it if it
                                       does not exist) the people of a vCard
                                       address book or of a CSV table with
                                       name and birth date; lists those left
                                       out and why
  critici FILE.bio [--da DATE] [--a DATE] [--ics FILE.ics]
          [--promemoria HH:MM | --promemoria-giorno HH:MM]
                                       the critical days of the period
                                       (single, double, triple); with --ics
                                       also writes them as an iCalendar file

Options:
  --data DATE    the calculation date (without: the one saved in the file)
  --da DATE      start of the period (for critici, without: the file&apos;s
                 calculation date)
  --a DATE       end of the period, included (for critici, without: 365
                 days in all)
  --ics FILE     writes the critical days to an .ics file
  --promemoria HH:MM
                 with --ics: a reminder for each critical day, the evening
                 before at the given time (20:00: at 8 pm the day before)
  --promemoria-giorno HH:MM
                 with --ics: the reminder on the day itself at the given time
  --cicli-secondari
                 with stato: also the intuitive (38 days), aesthetic (43),
                 awareness (48) and spiritual (53) cycles
  --membri NAMES with cerca: the chosen people, names separated by commas
  --nessun-critico
                 with cerca: only the days on which no chosen person has a
                 critical day
  --minimo VALUE
                 with cerca: only the days on which the mean of each chosen
                 person (-10 to 10, not rounded) is at least VALUE
  --sistema FILE with importa: the system&apos;s .osy file
  --json         result as JSON
  --csv          result as a CSV table (separator &apos;;&apos;); not for sistema and
                 importa
  --lingua LANGUAGE
                 the language of the texts: it (Italian, without the option
                 or the ONDARA_LINGUA variable) or en (English); JSON stays
                 the same
  -h, --help     this help

Dates are written as in the entry window: 25/12/1981, 05-06-85,
13 novembre 1945, 13 Nov 1945, 1981-12-25, or &apos;oggi&apos; (today).

Exit status: 0 success, 1 unreadable file or no biorhythm, 2 wrong usage.
For importa: 0 when the address book was read (even with people left out),
1 when the address book or the system cannot be read or the system cannot
be written.
</translation>
    </message>
    <message>
        <source>data non valida per --%1: &quot;%2&quot;</source>
        <translation>invalid date for --%1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>impossibile leggere il file &quot;%1&quot;</source>
        <translation>cannot read the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>il file &quot;%1&quot; è troppo grande per essere un file di Ondara</source>
        <translation>the file &quot;%1&quot; is too large to be an Ondara file</translation>
    </message>
    <message>
        <source>il file &quot;%1&quot; non contiene un sistema</source>
        <translation>the file &quot;%1&quot; does not hold a system</translation>
    </message>
    <message>
        <source>il file &quot;%1&quot; non contiene un bioritmo</source>
        <translation>the file &quot;%1&quot; does not hold a biorhythm</translation>
    </message>
    <message>
        <source>il sistema &quot;%1&quot; non contiene persone</source>
        <translation>the system &quot;%1&quot; holds no people</translation>
    </message>
    <message>
        <source>Stato fisico:</source>
        <translation>Physical state:</translation>
    </message>
    <message>
        <source>Stato emotivo:</source>
        <translation>Emotional state:</translation>
    </message>
    <message>
        <source>Stato intellettivo:</source>
        <translation>Intellectual state:</translation>
    </message>
    <message>
        <source>Media:</source>
        <translation>Mean:</translation>
    </message>
    <message>
        <source>Stato intuitivo:</source>
        <translation>Intuitive state:</translation>
    </message>
    <message>
        <source>Stato estetico:</source>
        <translation>Aesthetic state:</translation>
    </message>
    <message>
        <source>Stato di consapevolezza:</source>
        <translation>Awareness state:</translation>
    </message>
    <message>
        <source>Stato spirituale:</source>
        <translation>Spiritual state:</translation>
    </message>
    <message>
        <source>critico</source>
        <translation>critical</translation>
    </message>
    <message>
        <source>stabile</source>
        <translation>stable</translation>
    </message>
    <message>
        <source>ottimo</source>
        <translation>optimal</translation>
    </message>
    <message>
        <source>in salita</source>
        <translation>rising</translation>
    </message>
    <message>
        <source>in discesa</source>
        <translation>falling</translation>
    </message>
    <message>
        <source>Ciclo</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>Valore</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Tendenza</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Nome:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Data di nascita:</source>
        <translation>Birth date:</translation>
    </message>
    <message>
        <source>Data in esame per il calcolo:</source>
        <translation>Calculation date:</translation>
    </message>
    <message>
        <source>Stato del giorno di %1</source>
        <translation>State of the day of %1</translation>
    </message>
    <message>
        <source>Prossima inversione (Media = 0):</source>
        <translation>Next sign change (Mean = 0):</translation>
    </message>
    <message>
        <source>Prossimo massimo (Media = 10):</source>
        <translation>Next maximum (Mean = 10):</translation>
    </message>
    <message>
        <source>Prossimo minimo (Media = -10):</source>
        <translation>Next minimum (Mean = -10):</translation>
    </message>
    <message>
        <source>Tra giorni:</source>
        <translation>In days:</translation>
    </message>
    <message>
        <source>In data:</source>
        <translation>On:</translation>
    </message>
    <message>
        <source>Mai</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>Previsioni di %1</source>
        <translation>Forecasts of %1</translation>
    </message>
    <message>
        <source>Previsione</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>Tra giorni</source>
        <translation>In days</translation>
    </message>
    <message>
        <source>In data</source>
        <translation>On</translation>
    </message>
    <message>
        <source>la settimana del %1 finirebbe nell&apos;anno 10000: l&apos;ultimo giorno che una data può avere è il 31/12/9999</source>
        <translation>the week of %1 would end in the year 10000: the last day a date can have is 31/12/9999</translation>
    </message>
    <message>
        <source>Fisico</source>
        <translation>Physical</translation>
    </message>
    <message>
        <source>Emotivo</source>
        <translation>Emotional</translation>
    </message>
    <message>
        <source>Intellettivo</source>
        <translation>Intellectual</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Giorno</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Metà</source>
        <translation>Half</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>prima</source>
        <translation>first</translation>
    </message>
    <message>
        <source>seconda</source>
        <translation>second</translation>
    </message>
    <message>
        <source>Stato settimanale di %1</source>
        <translation>Weekly state of %1</translation>
    </message>
    <message>
        <source>Settimana: da %1 a %2 (* la data di calcolo)</source>
        <translation>Week: from %1 to %2 (* the calculation date)</translation>
    </message>
    <message>
        <source>Prossimo massimo (Media = 9):</source>
        <translation>Next maximum (Mean = 9):</translation>
    </message>
    <message>
        <source>Prossimo minimo (Media = -9):</source>
        <translation>Next minimum (Mean = -9):</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Data di nascita</source>
        <translation>Birth date</translation>
    </message>
    <message>
        <source>Sistema &quot;%1&quot;: 1 persona</source>
        <translation>System &quot;%1&quot;: 1 person</translation>
    </message>
    <message>
        <source>Sistema &quot;%1&quot;: %2 persone</source>
        <translation>System &quot;%1&quot;: %2 people</translation>
    </message>
    <message>
        <source>Statistiche di sistema</source>
        <translation>System statistics</translation>
    </message>
    <message>
        <source>Previsione di sistema</source>
        <translation>System forecast</translation>
    </message>
    <message>
        <source>nel sistema non c&apos;è nessuno di nome &quot;%1&quot;</source>
        <translation>nobody in the system is named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Compatibilità fisica:</source>
        <translation>Physical compatibility:</translation>
    </message>
    <message>
        <source>Compatibilità emotiva:</source>
        <translation>Emotional compatibility:</translation>
    </message>
    <message>
        <source>Compatibilità intellettiva:</source>
        <translation>Intellectual compatibility:</translation>
    </message>
    <message>
        <source>Compatibilità:</source>
        <translation>Compatibility:</translation>
    </message>
    <message>
        <source>1 giorno di differenza</source>
        <translation>1 day apart</translation>
    </message>
    <message>
        <source>%1 giorni di differenza</source>
        <translation>%1 days apart</translation>
    </message>
    <message>
        <source>Compatibilità bioritmica tra %1 (%2) e %3 (%4): </source>
        <translation>Biorhythm compatibility between %1 (%2) and %3 (%4): </translation>
    </message>
    <message>
        <source>Compatibilità</source>
        <translation>Compatibility</translation>
    </message>
    <message>
        <source>Percentuale</source>
        <translation>Percentage</translation>
    </message>
    <message>
        <source>valore non valido per --minimo: &quot;%1&quot; (un numero da -10 a 10)</source>
        <translation>invalid value for --minimo: &quot;%1&quot; (a number from -10 to 10)</translation>
    </message>
    <message>
        <source>manca l&apos;opzione --%1 per cerca (ondara-cli --help)</source>
        <translation>the option --%1 is missing for cerca (ondara-cli --help)</translation>
    </message>
    <message>
        <source>nome vuoto in --membri: &quot;%1&quot;</source>
        <translation>empty name in --membri: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>il periodo finisce (%1) prima di cominciare (%2)</source>
        <translation>the period ends (%1) before it starts (%2)</translation>
    </message>
    <message>
        <source>il periodo dal %1 al %2 è più lungo di %3 anni</source>
        <translation>the period from %1 to %2 is longer than %3 years</translation>
    </message>
    <message>
        <source>valore non valido per --minimo: &quot;%1&quot;</source>
        <translation>invalid value for --minimo: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Posto</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Sistema</source>
        <translation>System</translation>
    </message>
    <message>
        <source>nessun giorno critico</source>
        <translation>no critical day</translation>
    </message>
    <message>
        <source>media di ognuno almeno %1</source>
        <translation>mean of each at least %1</translation>
    </message>
    <message>
        <source>Giorni del sistema &quot;%1&quot; dal %2 al %3</source>
        <translation>Days of the system &quot;%1&quot; from %2 to %3</translation>
    </message>
    <message>
        <source>Persone:</source>
        <translation>People:</translation>
    </message>
    <message>
        <source>%1 su %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Condizioni:</source>
        <translation>Conditions:</translation>
    </message>
    <message>
        <source>nessuna</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Giorni trovati:</source>
        <translation>Days found:</translation>
    </message>
    <message>
        <source>manca l&apos;opzione --sistema per importa (ondara-cli --help)</source>
        <translation>the option --sistema is missing for importa (ondara-cli --help)</translation>
    </message>
    <message>
        <source>manca il file del sistema in --sistema</source>
        <translation>the system file is missing in --sistema</translation>
    </message>
    <message>
        <source>il file &quot;%1&quot; è troppo grande per essere una rubrica</source>
        <translation>the file &quot;%1&quot; is too large to be an address book</translation>
    </message>
    <message>
        <source>il file &quot;%1&quot; non contiene una rubrica (vCard, o CSV con nome e data di nascita)</source>
        <translation>the file &quot;%1&quot; does not hold an address book (vCard, or CSV with name and birth date)</translation>
    </message>
    <message>
        <source>impossibile scrivere il file &quot;%1&quot;</source>
        <translation>cannot write the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Importazione da &quot;%1&quot; nel sistema &quot;%2&quot;</source>
        <translation>Import from &quot;%1&quot; into the system &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Persone importate:</source>
        <translation>People imported:</translation>
    </message>
    <message>
        <source>Persone escluse:</source>
        <translation>People left out:</translation>
    </message>
    <message>
        <source>Persone nel sistema:</source>
        <translation>People in the system:</translation>
    </message>
    <message>
        <source>Nessuna persona importata: il sistema non è cambiato.
</source>
        <translation>No person imported: the system has not changed.
</translation>
    </message>
    <message>
        <source>Nessuna persona importata: il sistema non è stato creato.
</source>
        <translation>No person imported: the system has not been created.
</translation>
    </message>
    <message>
        <source>Il sistema è stato creato.
</source>
        <translation>The system has been created.
</translation>
    </message>
    <message>
        <source>Escluse:</source>
        <translation>Left out:</translation>
    </message>
    <message>
        <source>sale (2ª metà)</source>
        <translation>rises (2nd half)</translation>
    </message>
    <message>
        <source>sale (1ª metà)</source>
        <translation>rises (1st half)</translation>
    </message>
    <message>
        <source>scende (2ª metà)</source>
        <translation>falls (2nd half)</translation>
    </message>
    <message>
        <source>scende (1ª metà)</source>
        <translation>falls (1st half)</translation>
    </message>
    <message>
        <source>Giorni</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Giorni critici di %1 dal %2 al %3</source>
        <translation>Critical days of %1 from %2 to %3</translation>
    </message>
    <message>
        <source>Giorni critici:</source>
        <translation>Critical days:</translation>
    </message>
    <message>
        <source>%1 (semplici: %2, doppi: %3, tripli: %4)</source>
        <translation>%1 (single: %2, double: %3, triple: %4)</translation>
    </message>
    <message>
        <source>--promemoria e --promemoria-giorno non si possono usare insieme</source>
        <translation>--promemoria and --promemoria-giorno cannot be used together</translation>
    </message>
    <message>
        <source>--%1 vale solo con --ics</source>
        <translation>--%1 only works with --ics</translation>
    </message>
    <message>
        <source>ora non valida per --%1: &quot;%2&quot; (scrivere HH:MM, da 00:00 a 23:59)</source>
        <translation>invalid time for --%1: &quot;%2&quot; (write HH:MM, from 00:00 to 23:59)</translation>
    </message>
    <message>
        <source>il periodo di 365 giorni dal %1 finirebbe nell&apos;anno 10000: l&apos;ultimo giorno che una data può avere è il 31/12/9999 (indicare la fine con --a)</source>
        <translation>the period of 365 days from %1 would end in the year 10000: the last day a date can have is 31/12/9999 (give the end with --a)</translation>
    </message>
    <message>
        <source>impossibile scrivere il file &quot;%1&quot;: %2</source>
        <translation>cannot write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>comando sconosciuto: &quot;%1&quot; (ondara-cli --help elenca i comandi)</source>
        <translation>unknown command: &quot;%1&quot; (ondara-cli --help lists the commands)</translation>
    </message>
    <message>
        <source>l&apos;opzione --%1 non vuole un valore</source>
        <translation>the option --%1 takes no value</translation>
    </message>
    <message>
        <source>l&apos;opzione --%1 è data due volte</source>
        <translation>the option --%1 is given twice</translation>
    </message>
    <message>
        <source>opzione sconosciuta per %1: &quot;%2&quot;</source>
        <translation>unknown option for %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>manca il valore dell&apos;opzione --%1</source>
        <translation>the value of the option --%1 is missing</translation>
    </message>
    <message>
        <source>--json e --csv non si possono usare insieme</source>
        <translation>--json and --csv cannot be used together</translation>
    </message>
    <message>
        <source>--csv non è disponibile per %1: usare --json</source>
        <translation>--csv is not available for %1: use --json</translation>
    </message>
    <message>
        <source>argomenti mancanti per %1 (ondara-cli --help)</source>
        <translation>missing arguments for %1 (ondara-cli --help)</translation>
    </message>
    <message>
        <source>argomento di troppo per %1: &quot;%2&quot;</source>
        <translation>one argument too many for %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>lingua non valida per --lingua: &quot;%1&quot; (it o en)</source>
        <translation>invalid language for --lingua: &quot;%1&quot; (it or en)</translation>
    </message>
    <message>
        <source>it_IT</source>
        <comment>the locale of the dates in the text output</comment>
        <translation>en_GB</translation>
    </message>
    <message>
        <source>semplice</source>
        <translation>single</translation>
    </message>
    <message>
        <source>doppio</source>
        <translation>double</translation>
    </message>
    <message>
        <source>triplo</source>
        <translation>triple</translation>
    </message>
</context>
</TS>
