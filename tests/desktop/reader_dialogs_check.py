#!/usr/bin/env python3
"""A screen reader's user, who gives the program neither a key nor a click: everything
goes through the accessibility bus. On the sample group: the first account opened from
the side list; Opérations › Nouvelle opération…, the label and the amount written into
the entry's fields and OK pressed, the next blank form cancelled; the new line selected
and Édition › Supprimer asked, the question read (its window titled, its text and its
Oui and Non on the bus) and answered Non, then asked again and answered Oui; then Fichier › Imprimer…, the
print dialog sent to a PDF file whose name is written in the file chooser that its
Choisir… opens, and Imprimer pressed. Each entry found reads its own text: an empty one
reads "". After quitting from the strip, a look at the group finds the operation gone,
and poppler's pdfinfo reads the printed file."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")

LABEL = "Boulangerie du lecteur"
checks = ds.Checks()


def named(node, role, name):
    try:
        return node.getRoleName() == role and node.name == name
    except Exception:
        return False


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(root, role, name, timeout=20, shown=True):
    """The first object under root of that role and name (shown on the screen unless
    asked otherwise), once it is there; None when the time is up."""
    return ds.poll(lambda: next((n for n in ds.descendants(root) if named(n, role, name) and
                                 (not shown or showing(n))), None), timeout=timeout, interval=0.3)


def act(node, names=("press", "click", "select")):
    return ds.press(node, names)


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return None


def frame(app, title, timeout=30):
    """The shown top-level object of that title."""
    def look():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            try:
                if child is not None and child.name == title and showing(child):
                    return child
            except Exception:
                pass
        return None
    return ds.poll(look, timeout=timeout, interval=0.3)


def gone(app, title, timeout=30):
    return ds.poll(lambda: frame(app, title, timeout=0) is None, timeout=timeout, interval=0.3)


def choose(app, menu, item):
    """A menu of the strip opened by its title and one of its items pressed."""
    title = find(app, "menu", menu)
    if not checks.check(title is not None and act(title), "the menu %s opens from the bus" % menu):
        return False
    entry = find(app, "menu item", item)
    return checks.check(entry is not None and act(entry), "its item %s is pressed from the bus" % item)


def answer(app, button, text):
    """The question's window read, then answered by its button."""
    question = frame(app, "Question")
    checks.check(question is not None, "the question's window is titled")
    if question is None:
        return False
    alert = find(question, "alert", text)
    checks.check(alert is not None, "the question reads its text")
    labels = [n.name for n in ds.descendants(question) if named(n, "label", text)]
    checks.check(labels == [text], "its text is a label on the bus " + repr(labels))
    buttons = [n.name for n in ds.descendants(question) if n.getRoleName() == "push button"]
    checks.check(buttons == ["Oui", "Non"], "its buttons are on the bus " + repr(buttons))
    pressed = find(question, "push button", button)
    checks.check(pressed is not None and act(pressed), "its %s is pressed" % button)
    return checks.check(gone(app, "Question"), "the press ends the question")


def lines(app):
    table = find(app, "table", "Opérations du compte Compte courant")
    if table is None:
        return None, []
    return table, [table.getChildAtIndex(i) for i in range(table.childCount)]


def line_of(app, label):
    table, rows = lines(app)
    return next((r for r in rows if r is not None and label in (r.name or "")), None)


def top_level(app, role, timeout=30):
    """The shown top-level object of that role (the desktop's file chooser)."""
    def look():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            try:
                if child is not None and child.getRoleName() == role and showing(child):
                    return child
            except Exception:
                pass
        return None
    return ds.poll(look, timeout=timeout, interval=0.3)


def print_to_pdf(desktop, program, app, pdf):
    """Fichier › Imprimer… from the strip; in the print dialog the PDF file chosen as the
    destination, its name written in the file chooser that Choisir… opens, then Imprimer."""
    if not choose(app, "Fichier", "Imprimer…"):
        return
    dialog = frame(app, "Imprimer")
    if not checks.check(dialog is not None, "the print dialog comes up"):
        return
    def destination_of():
        """The printer's combo box by its name where the dialog shows one so named, else
        the dialog's first combo box; looked for until the dialog has one (a dialog
        without the name is not waited on for it)."""
        combos = [n for n in ds.descendants(dialog) if named(n, "combo box", n.name)]
        return next((n for n in combos if n.name == "Imprimante :" and showing(n)), combos[0] if combos else None)

    destination = ds.poll(destination_of, timeout=20, interval=0.3)
    checks.check(destination is not None, "the destination is on the bus")
    if destination is not None and destination.name != "Fichier PDF" and text_of(destination) != "Fichier PDF":
        item = find(destination, "menu item", "Fichier PDF", shown=False)
        checks.check(item is not None and act(item, ("click", "press", "select")), "the PDF file is chosen")
    owner = ds.window_titled(desktop, program.pid, "Imprimer")
    known = set(desktop.windows(program.pid))
    button = find(dialog, "push button", "Choisir…")
    checks.check(button is not None and act(button), "Choisir… is pressed")
    chooser = top_level(app, "file chooser") or top_level(app, "dialog")
    if not checks.check(chooser is not None, "the file chooser comes up"):
        return
    # The chooser stays above the print dialog it was asked from.
    window = desktop.new_window(program.pid, known, "the file chooser's window")
    parent = desktop.transient_for(window)
    checks.check(parent == str(int(owner)), "the chooser is transient for the print dialog (%s)" % parent)
    # The name field: the chooser's one shown editable text.
    name = ds.poll(lambda: next((n for n in ds.descendants(chooser) if n.getRoleName() in ("entry", "text") and
                                 showing(n) and n.getState().contains(pyatspi.STATE_EDITABLE)), None),
                   timeout=10, interval=0.3)
    checks.check(name is not None, "the chooser's name field is found")
    if name is not None:
        name.queryEditableText().setTextContents(pdf)
        checks.check(ds.poll(lambda: text_of(name) == pdf, timeout=10), "the name field takes the path")
        # The path shown whole before Enregistrer: the chooser completes names as they come.
        desktop.settled_pixels(window, "the typed path")
    save = find(chooser, "push button", "Enregistrer")
    checks.check(save is not None and act(save), "Enregistrer is pressed")
    checks.check(ds.poll(lambda: top_level(app, "file chooser", timeout=0) is None, timeout=20),
                 "the chooser closes")
    imprimer = find(dialog, "push button", "Imprimer")
    checks.check(imprimer is not None and act(imprimer), "Imprimer is pressed")
    checks.check(gone(app, "Imprimer"), "the print dialog closes")
    checks.check(ds.poll(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, timeout=30),
                 "the PDF file is written")


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True, size="1600x1000x24") as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    pdf = os.path.join(work, "registre.pdf")
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)
    status = None
    try:
        ds.window_titled(desktop, program.pid, "Kambrio")
        app = ds.application(program.pid)
        if not checks.check(app is not None, "the program is on the accessibility bus"):
            checks.finish()

        # The account, from the side list.
        account = find(app, "table row", "Compte courant") or ds.poll(
            lambda: next((n for n in ds.descendants(app) if n.getRoleName() in ("table row", "tree item") and
                          (n.name or "").startswith("Compte courant")), None), timeout=20)
        checks.check(account is not None and act(account, ("select",)), "the account is chosen in the side list")
        checks.check(ds.poll(lambda: lines(app)[0] is not None, timeout=30), "its register comes up")
        _, before = lines(app)

        # A new operation, written into the entry's fields.
        choose(app, "Opérations", "Nouvelle opération…")
        entry = frame(app, "Nouvelle opération")
        if not checks.check(entry is not None, "the entry's window comes up"):
            checks.finish()
        libelle = find(entry, "entry", "Libellé")
        montant = find(entry, "entry", "Montant")
        checks.check(libelle is not None and montant is not None, "the label and amount fields are found")
        checks.check(text_of(libelle) == "", "the empty label field reads '' (%r)" % text_of(libelle))
        libelle.queryEditableText().setTextContents(LABEL)
        montant.queryEditableText().setTextContents("4,20")
        checks.check(ds.poll(lambda: text_of(libelle) == LABEL, timeout=10), "the label field takes the text")
        checks.check(ds.poll(lambda: text_of(montant) == "4,20", timeout=10), "the amount field takes the text")
        ok = find(entry, "push button", "OK")
        checks.check(ok is not None and act(ok), "OK is pressed")
        checks.check(ds.poll(lambda: line_of(app, LABEL) is not None, timeout=30), "the new line is in the register")
        # The next blank form, cancelled.
        form = frame(app, "Nouvelle opération", timeout=10)
        if form is not None:
            cancel = find(form, "push button", "Annuler")
            checks.check(cancel is not None and act(cancel), "Annuler is pressed")
        checks.check(gone(app, "Nouvelle opération"), "Annuler closes the entry")

        # The line deleted after its question: Non keeps it, Oui takes it away.
        question = "Supprimer les lignes sélectionnées ?"
        for button in ("Non", "Oui"):
            line = line_of(app, LABEL)
            checks.check(line is not None and act(line, ("select",)), "the new line is selected")
            time.sleep(0.5)
            if choose(app, "Édition", "Supprimer"):
                answer(app, button, question)
            if button == "Non":
                checks.check(line_of(app, LABEL) is not None, "Non keeps the line")
        checks.check(ds.poll(lambda: line_of(app, LABEL) is None, timeout=20), "Oui deletes the line")

        # The register printed to a PDF file through the print dialog and the file chooser.
        print_to_pdf(desktop, program, app, pdf)

        # Quitter, from the strip's application menu.
        if choose(app, "Kambrio", "Quitter Kambrio"):
            status = program.wait(timeout=60)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    print(errors.read())
    checks.check(status == 0, "the program quit cleanly (status %s)" % status)
    look = subprocess.run([ds.PROGRAM, "--headless", group], env=dict(env, DISPLAY=""), capture_output=True,
                          text=True, timeout=120)
    print(look.stdout)
    checks.check("Compte courant : 5 opération(s)" in look.stdout and LABEL not in look.stdout,
                 "the group keeps its operations, the deleted one gone")
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout if os.path.exists(pdf) else ""
    print(info)
    pages = next((int(line.split()[1]) for line in info.splitlines() if line.startswith("Pages:")), 0)
    checks.check(pages >= 1, "the printed register is a PDF document of %d page(s)" % pages)
checks.finish()
