#!/usr/bin/python3
"""Serves the document tools' word-processor calls on an office through its UNO bridge.

One request per line on standard input, one answer per line on standard output. Fields are
separated by tabs; a backslash, tab or line break inside a field is escaped with a backslash.
Answers are "ok" with any results, or "err", the error number and the office's message.
When the input ends, an office that this script started is ended too.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

CANNOT_CREATE = 429
CALL_FAILED = 440
CONNECT_SECONDS = 60
END_SECONDS = 20
INSERT_FILTERS = {"Office Open XML Text": "MS Word 2007 XML"}


class CallError(Exception):
    def __init__(self, number, message):
        super().__init__(message)
        self.number = number
        self.message = message


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def unescape(line):
    fields, field, i = [], [], 0
    while i < len(line):
        ch = line[i]
        if ch == "\t":
            fields.append("".join(field))
            field = []
        elif ch == "\\" and i + 1 < len(line):
            i += 1
            field.append({"t": "\t", "n": "\n"}.get(line[i], line[i]))
        else:
            field.append(ch)
        i += 1
    fields.append("".join(field))
    return fields


def props(**values):
    result = []
    for name, value in values.items():
        prop = PropertyValue()
        prop.Name = name
        prop.Value = value
        result.append(prop)
    return tuple(result)


def url_of(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


def message_of(error):
    text = getattr(error, "Message", "") or str(error) or type(error).__name__
    return " ".join(text.split())


class Document:
    def __init__(self, component):
        self.component = component
        self.stored_path = ""


class Office:
    def __init__(self):
        self.process = None
        self.context = None
        self.desktop = None
        self.documents = []

    # Obtaining the office

    def resolve(self, pipe):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        self.context = resolver.resolve(
            "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        return self.service("com.sun.star.frame.Desktop")

    def service(self, name):
        return self.context.ServiceManager.createInstanceWithContext(name, self.context)

    def filter_of(self, url):
        """The import filter for a file, found by its content: inserting, unlike loading, does
        not detect every format itself."""
        detection = self.service("com.sun.star.document.TypeDetection")
        type_name, descriptor = detection.queryTypeByDescriptor(props(URL=url), True)
        names = [prop.Value for prop in descriptor if prop.Name == "FilterName"]
        if not type_name or not names:
            return ()
        # The insertion reads the transitional variant only under its older filter name.
        return props(FilterName=INSERT_FILTERS.get(names[0], names[0]))

    def attach(self, pipe):
        try:
            self.desktop = self.resolve(pipe)
        except NoConnectException:
            raise CallError(CANNOT_CREATE, "Es läuft keine Office-Anwendung.")
        return []

    def start(self, pipe, profile):
        office = shutil.which("soffice") or "/usr/lib/libreoffice/program/soffice"
        os.makedirs(profile, exist_ok=True)
        try:
            # A session of its own, so the whole office, splash starter included, ends as one
            # group and a Ctrl+C meant for the tool does not reach it.
            self.process = subprocess.Popen(
                [office, "--headless", "--invisible", "--norestore", "--nodefault",
                 "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe,
                 "-env:UserInstallation=" + url_of(profile)],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True)
        except OSError as error:
            raise CallError(CANNOT_CREATE, "Die Office-Anwendung kann nicht gestartet werden: %s"
                            % error.strerror)
        deadline = time.monotonic() + CONNECT_SECONDS
        while True:
            try:
                self.desktop = self.resolve(pipe)
                return [str(self.process.pid)]
            except Exception:
                # Not listening yet, or still setting up its bridge.
                pass
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.end_office()
                raise CallError(CANNOT_CREATE, "Die Office-Anwendung meldet sich nicht.")
            time.sleep(0.2)

    def close_documents(self):
        # An office ended with documents open leaves their lock files behind.
        for document in reversed(self.documents):
            try:
                document.component.close(True)
            except Exception:
                pass
        self.documents = []

    def end_office(self):
        """Ends the office this script started; an attached one is only let go."""
        if self.process is None:
            return
        self.close_documents()
        if self.process.poll() is None and self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
        try:
            self.process.wait(END_SECONDS)
        except subprocess.TimeoutExpired:
            pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except OSError:
            pass
        self.process.wait()
        self.process = None
        self.desktop = None

    # The active document

    def active(self):
        if not self.documents:
            raise CallError(CALL_FAILED, "Es ist kein Dokument geöffnet.")
        return self.documents[-1]

    def open_components(self):
        found = self.desktop.getComponents().createEnumeration()
        while found.hasMoreElements():
            yield found.nextElement()

    # The calls

    def open(self, path, revert):
        url = url_of(path)
        for component in self.open_components():
            if hasattr(component, "getURL") and component.getURL() == url:
                if revert != "1":
                    self.forget(component)
                    self.documents.append(Document(component))
                    return []
                self.forget(component)
                component.close(True)
                break
        component = self.desktop.loadComponentFromURL(url, "_blank", 0, props(Hidden=True))
        if component is None or not hasattr(component, "getText"):
            if component is not None:
                component.close(True)
            raise CallError(CALL_FAILED, "Das Dokument %s kann nicht geöffnet werden." % path)
        self.documents.append(Document(component))
        return []

    def forget(self, component):
        self.documents = [d for d in self.documents if d.component != component]

    def insertfile(self, path):
        text = self.active().component.getText()
        # A paragraph of its own for the inserted document, so that its last paragraph and the
        # document's first do not merge.
        cursor = text.createTextCursorByRange(text.getStart())
        text.insertControlCharacter(
            cursor, uno.getConstantByName("com.sun.star.text.ControlCharacter.PARAGRAPH_BREAK"),
            False)
        cursor = text.createTextCursorByRange(text.getStart())
        cursor.setPropertyValue("ParaStyleName", "Standard")
        cursor.insertDocumentFromURL(url_of(path), self.filter_of(url_of(path)))
        return []

    def fieldsupdate(self):
        self.active().component.getTextFields().refresh()
        return []

    def contents_indexes(self):
        indexes = self.active().component.getDocumentIndexes()
        found = (indexes.getByIndex(i) for i in range(indexes.getCount()))
        return [index for index in found if index.supportsService("com.sun.star.text.ContentIndex")]

    def toccount(self):
        return [str(len(self.contents_indexes()))]

    def tocupdate(self, index):
        indexes = self.contents_indexes()
        number = int(index)
        if not 1 <= number <= len(indexes):
            raise CallError(CALL_FAILED, "Das Verzeichnis %s gibt es nicht." % index)
        indexes[number - 1].update()
        return []

    def save(self):
        document = self.active()
        component = document.component
        path = uno.fileUrlToSystemPath(component.getLocation())
        # A file named .rtf that holds no RTF was read as something else, and storing would
        # write it back in that form (plain text gains a byte order mark), which the suite's RTF
        # reader cannot take: it is refused before anything is written and stays as it is.
        if path.lower().endswith(".rtf"):
            with open(path, "rb") as stored:
                if stored.read(5) != b"{\\rtf":
                    raise CallError(CALL_FAILED, "%s ist keine RTF-Datei und wird nicht gespeichert."
                                    % path)
        component.store()
        document.stored_path = path
        return []

    def saveas(self, path):
        document = self.active()
        document.component.storeAsURL(url_of(path), props(FilterName="MS Word 2007 XML"))
        document.stored_path = os.path.abspath(path)
        return []

    def exportpdf(self, path, bookmarks, tagged, archive):
        settings = uno.Any("[]com.sun.star.beans.PropertyValue", props(
            ExportBookmarks=bookmarks == "1", UseTaggedPDF=tagged == "1",
            SelectPdfVersion=1 if archive == "1" else 0))
        self.active().component.storeToURL(
            url_of(path), props(FilterName="writer_pdf_Export", FilterData=settings))
        return []

    def close(self):
        document = self.active()
        self.documents.pop()
        document.component.close(True)
        return []

    def visible(self):
        return [self.active().stored_path] if self.documents else [""]

    def quit(self):
        self.close_documents()
        if self.process is not None:
            self.end_office()
        elif self.desktop is not None:
            self.desktop.terminate()
            self.desktop = None
        return []


def serve():
    office = Office()
    calls = {
        "attach": office.attach, "start": office.start, "open": office.open,
        "insertfile": office.insertfile, "fieldsupdate": office.fieldsupdate,
        "toccount": office.toccount, "tocupdate": office.tocupdate, "save": office.save,
        "saveas": office.saveas, "exportpdf": office.exportpdf, "close": office.close,
        "visible": office.visible, "quit": office.quit,
    }
    for line in sys.stdin:
        request = unescape(line.rstrip("\n"))
        name, arguments = request[0], request[1:]
        if name == "release":
            break
        try:
            if name not in calls:
                raise CallError(CALL_FAILED, "Unbekannter Aufruf %s." % name)
            if name not in ("attach", "start") and office.desktop is None:
                raise CallError(CALL_FAILED, "Die Office-Anwendung ist beendet.")
            answer = ["ok"] + calls[name](*arguments)
        except CallError as error:
            answer = ["err", str(error.number), error.message]
        except Exception as error:
            answer = ["err", str(CALL_FAILED), message_of(error)]
        sys.stdout.write("\t".join(escape(field) for field in answer) + "\n")
        sys.stdout.flush()
    office.end_office()
    sys.stdout.write("ok\n")
    sys.stdout.flush()


if __name__ == "__main__":
    # The tool decides when to end; its Ctrl+C reaches us as the end of our input.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    sys.stdin.reconfigure(encoding="utf-8", errors="surrogateescape")
    sys.stdout.reconfigure(encoding="utf-8", errors="surrogateescape")
    serve()
