#!/usr/bin/env python3
"""Writes the material editor's help, data/help/Materialeditor.pdf: a short German guide, set
in Helvetica with the WinAnsi encoding, so umlauts need no embedded font. Run once; the PDF is
committed."""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'data', 'help', 'Materialeditor.pdf')

# (size, text); size 0 is an empty line.
GUIDE = [
    (18, 'Materialeditor - Kurzanleitung'),
    (0, ''),
    (13, 'Auswahl'),
    (10, 'Vier Listen oben im Fenster wählen das Material: Kategorie (z. B. Beton), Unterkategorie'),
    (10, '(z. B. Normalbeton), Norm (z. B. EC2 NA (DE)) und Objekt (z. B. C30/37). Jede Liste zeigt'),
    (10, 'die Einträge der Liste davor. Wird der Editor aus einem Programm heraus für ein bestimmtes'),
    (10, 'Material geöffnet, sind die vorgewählten Listen gesperrt.'),
    (0, ''),
    (13, 'Schaltflächen'),
    (10, 'Geänderte Werte speichern: schreibt die Benutzer-Materialdatei (im Herstellermodus auch die'),
    (10, '    VEX-Materialdatei).'),
    (10, 'Kopie erstellen: kopiert das gewählte Objekt unter einem neuen Namen in die Benutzer-'),
    (10, '    Materialdatei. Nur Kopien und eigene Objekte lassen sich bearbeiten.'),
    (10, 'Aus Materialdatei löschen: entfernt ein eigenes Objekt nach einer Rückfrage.'),
    (10, 'Priorität: die Stelle des Objekts in der Objektliste (nur im Herstellermodus).'),
    (10, 'Schließen (auch Esc oder das Schließfeld): fragt nach, wenn noch Änderungen offen sind.'),
    (10, 'Hilfe (auch F1): öffnet diese Anleitung.'),
    (0, ''),
    (13, 'Die Tabelle der Eigenschaften'),
    (10, 'Kurzname: der Name der Größe in Formeln, z. B. fck.'),
    (10, 'Name: die Bezeichnung der Eigenschaft.'),
    (10, 'Typ: angekreuzt, wenn der Wert aus einer Formel berechnet wird.'),
    (10, 'Formel: der Ausdruck, z. B. fck+8; er darf die Kurznamen der festen Werte benutzen.'),
    (10, 'Wert: der Wert; bei Formelzeilen wird er beim Tippen neu berechnet.'),
    (10, 'Wert2 bis Wert9: weitere Werte, nur sichtbar, wenn ein Objekt sie hat.'),
    (10, 'Einheit: die Einheit des Werts, z. B. N/mm².'),
    (10, 'Knoten: die Ebene, von der die Eigenschaft stammt (nur im Herstellermodus).'),
    (10, 'Ein Dezimalkomma im Wert wird als Punkt gespeichert.'),
    (0, ''),
    (13, 'Herstellermodus'),
    (10, 'Mit dem Parameter vexmode gestartet, bearbeitet der Editor auch die VEX-Materialdatei:'),
    (10, 'alle Spalten sind änderbar, Objekte beider Dateien lassen sich löschen, die Priorität ist'),
    (10, 'einstellbar, eine Kopie kann in die VEX-Materialdatei gehen, und die Schaltfläche'),
    (10, '"Protokoll der Materialdatei" schreibt den ganzen Materialbaum in eine Textdatei.'),
]


def escape(text):
    return text.replace('\\', '\\\\').replace('(', '\\(').replace(')', '\\)')


def content():
    lines = ['BT']
    y = 800
    for size, text in GUIDE:
        y -= size + 6 if size else 8
        if not size:
            continue
        font = '/F2' if size > 10 else '/F1'
        lines.append('%s %d Tf 1 0 0 1 56 %d Tm (%s) Tj' % (font, size, y, escape(text)))
    lines.append('ET')
    return '\n'.join(lines).encode('cp1252')


def main():
    stream = content()
    objects = [
        b'<< /Type /Catalog /Pages 2 0 R >>',
        b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R '
        b'/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>',
        b'<< /Length %d >>\nstream\n' % len(stream) + stream + b'\nendstream',
        b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
        b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>',
    ]
    out = b'%PDF-1.4\n%\xe2\xe3\xcf\xd3\n'
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b'%d 0 obj\n' % number + body + b'\nendobj\n'
    xref = len(out)
    out += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    out += b''.join(b'%010d 00000 n \n' % o for o in offsets)
    out += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, xref)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
