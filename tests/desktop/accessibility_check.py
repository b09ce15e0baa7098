#!/usr/bin/env python3
"""A screen-reader client that knows nothing of the program, on the desktop's
accessibility bus: it finds the about window by its name and reads it, dismisses it from
the keyboard, reads the rows of a list, and follows the focus as Tab moves it; in a
register's window it finds the panes the program draws itself by their names and reads
their figures. In the main window it finds every toolbar button and control by its
French name; in the operation entry every field by its label; and it reads a register's
row cell by cell, each cell with its column's title."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


descendants = ds.descendants
application = ds.application


def find(root, role, name=None, timeout=10):
    """The first accessible object under root with that role (and name, when given), once
    it shows, or None."""
    return ds.poll(lambda: next((n for n in descendants(root) if matches(n, role, name)), None), until=bool,
                   timeout=timeout, interval=0.2)


def matches(node, role, name):
    try:
        return node.getRoleName() == role and (name is None or node.name == name)
    except Exception:
        return False


press = ds.press


def frames(app):
    shown = []
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        try:
            if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
                shown.append(child.name)
        except Exception:
            pass
    return shown


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return ""


def program(scenes):
    app = application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    return app


def ended(scenes):
    status = scenes.close()
    check(status == 0, "the scenes ended cleanly (status %s)" % status)


with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "keys", "list", "about", "registre") as scenes:
    app = application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    if app is None:
        sys.exit(1)

    # The about screen, found by its name and read; it has no visible button (its default
    # item is hidden), so the reader's user dismisses it with Return.
    about = find(app, "dialog", "À propos de Kambrio") or find(app, "frame", "À propos de Kambrio")
    check(about is not None, "the about window is found by its name")
    if about is not None:
        texts = [n.name for n in descendants(about)]
        check("Kambrio" in texts, "the about window reads its program name " + repr(texts))
        title = "À propos de Kambrio"

        def about_windows():
            # By the window's name read back, exactly.
            return [w for w in desktop.windows(scenes.pid) if desktop.title(w) == title]

        shown = desktop.wait_for(about_windows, what="the about window")[0]
        check(title in frames(app), "the about window is shown before Return")
        desktop.focus(shown)
        desktop.xdotool("key", "Return")
        gone = ds.poll(lambda: not about_windows() and title not in frames(app), timeout=10, interval=0.2)
        check(gone, "Return dismissed the about window")

    # The rows of a list, read as a reader reads them.
    table = find(app, "table")
    check(table is not None, "the list is found")
    if table is not None:
        rows = [table.getChildAtIndex(i) for i in range(table.childCount)]
        check(len(rows) == 40, "the list has its 40 rows (%d read)" % len(rows))
        names = [r.name for r in rows[:3]]
        check(names == ["01/03 Loyer 0,00", "02/03 Courses 37,00", "03/03 Salaire 74,00"],
              "the rows read " + repr(names))
        check(all(r.getRoleName() == "table row" for r in rows[:3]), "the rows are table rows")

    # Every list and outline shown says its name, the register's after its account.
    tables = [n for n in descendants(app) if n.getRoleName() == "table"]
    table_names = [t.name for t in tables]
    check(tables and all(table_names), "every list has a name " + repr(table_names))
    check(any(n.startswith("Opérations du compte ") for n in table_names),
          "the register's list is named after its account " + repr(table_names))

    # The list's contextual menu from the keyboard: Down selects the first row, Shift-F10
    # opens its menu, which the reader finds as a menu of named items and whose item
    # highlighted by the arrows it hears as the focus; Return chooses it.
    found_menu = []

    def menu_read(_):
        """Whether the menu has been read (looked for once each time it is asked)."""
        menu = find(app, "menu", timeout=0)
        if menu is not None:
            found_menu.append([(menu.getChildAtIndex(i).getRoleName(), menu.getChildAtIndex(i).name)
                               for i in range(menu.childCount)])
        return menu is not None

    def list_value(dump):
        return ds.dump_values(dump, "id", "list")

    operations = ds.window_titled(desktop, scenes.pid, "Opérations")
    menu_path = os.path.join(tempfile.gettempdir(), "kambrio-menu-%d.json" % os.getpid())

    def listed(text):
        """A step's wait: the list's own value in the scene's dump tells text."""
        return lambda _: any(text in v for v in list_value(scenes.dump(menu_path)))

    menu_steps = [(lambda: desktop.focus(operations), None),
                  (lambda: desktop.xdotool("key", "Down"), listed("selected=0 ")),
                  (lambda: desktop.xdotool("key", "shift+F10"), menu_read),
                  (lambda: desktop.xdotool("key", "Down"), ds.heard("menu item")),
                  (lambda: desktop.xdotool("key", "Return"), listed("last=menu"))]
    menu_heard = [(role, name) for role, name, _ in ds.run_heard(app, menu_steps, timeout=30)]
    print("menu read:", found_menu, "focus heard:", menu_heard)
    check(found_menu and found_menu[0] == [("menu item", "Modifier"), ("menu item", "Supprimer")],
          "Shift-F10 opens a menu read as its named items")
    check(("menu item", "Modifier") in menu_heard, "the item the arrows highlight is heard")
    chosen = list_value(scenes.dump(menu_path))
    os.unlink(menu_path)
    check(any("last=menu 0 Modifier" in v for v in chosen), "Return chose the item for the first row " + repr(chosen))

    # The focus follows Tab: the reader hears each new focus.
    keys = desktop.wait_for(lambda: desktop.windows(scenes.pid, "^Clavier$"), what="the Clavier window")[0]

    def entry_focused(new):
        """The first step's wait: the window's first field heard taking the focus, or found
        holding it (on a loaded desktop the window may be active before the reader's
        listener is known to the program, and that one event is then never sent)."""
        if ds.heard("entry")(new):
            return True
        frame = find(app, "frame", "Clavier", timeout=0)
        return frame is not None and any(matches(n, "entry", None) and n.getState().contains(pyatspi.STATE_FOCUSED)
                                         for n in descendants(frame))

    # The window's first field takes the focus; the last Tab reaches the pop-up.
    heard = ds.run_heard(app, [(lambda: desktop.focus(keys), entry_focused),
                               lambda: desktop.xdotool("key", "Tab"), lambda: desktop.xdotool("key", "Tab"),
                               (lambda: desktop.xdotool("key", "Tab"), ds.heard("combo box"))])
    print("focus heard:", heard)
    check(not any(role == "panel" and not name for role, name, _ in heard + [(r, n, "") for r, n in menu_heard]),
          "no focus is heard as a bare panel")
    after = [h for h in heard]
    check(("entry", "", "500") in after, "Tab from the first field reaches the amount field")
    check(("check box", "Pointé", "") in after, "the next Tab reaches the check box")
    check(("combo box", "", "") in after or any(h[0] == "combo box" for h in after), "the next Tab reaches the pop-up")
    if ("entry", "", "500") in after and ("check box", "Pointé", "") in after:
        check(after.index(("entry", "", "500")) < after.index(("check box", "Pointé", "")), "in the order of the loop")

    # Buttons pressed by name, as a reader's user does: the check box turns checked, and
    # the default button's action shows in the status line.
    box = find(app, "check box", "Pointé")
    check(box is not None, "the check box is found by its name")
    if box is not None:
        check(not box.getState().contains(pyatspi.STATE_CHECKED), "the check box starts unchecked")
        check(press(box), "the check box takes the press")
        ds.poll(lambda: box.getState().contains(pyatspi.STATE_CHECKED), timeout=10, interval=0.2)
        check(box.getState().contains(pyatspi.STATE_CHECKED), "pressed, the check box is checked")
    valider = find(app, "push button", "Valider")
    check(valider is not None, "the Valider button is found by its name")
    if valider is not None:
        check(press(valider), "the button takes the press")
        status_line = find(app, "label", "validé Loyer")
        check(status_line is not None, "pressed, the button ran its action")
    # A register's own panes: named as a user calls them, read as the figures they show.
    soldes = find(app, "panel", "Soldes")
    check(soldes is not None, "the balances strip is found by its name")
    if soldes is not None:
        read = text_of(soldes)
        check(read.startswith("Solde pointé ") and ", Solde engagé " in read, "the balances read " + repr(read))
    placard = find(app, "label", "Mode de clic")
    check(placard is not None, "the click-mode placard is found by its name")
    if placard is not None:
        read = text_of(placard)
        check(read.startswith("Saisie, Total saisi : "), "the placard reads " + repr(read))
    check(find(app, "label", "Affichage de la liste") is not None, "the list's corner is found by its name")

    status = scenes.close()
    check(status == 0, "the scenes ended cleanly (status %s)" % status)

    # Each in a program of its own: the main window's scene and the account scenes keep
    # records of their own.
    # The main window's toolbar: its buttons, its picture segments and its search field,
    # each found by its name.
    with ds.Shown(desktop, "fenetre-apropos") as scenes:
        app = program(scenes)
        bar = find(app, "panel", "Barre d'outils") if app is not None else None
        check(bar is not None, "the toolbar is found by its name")
        if bar is not None:
            buttons = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
            button_names = [b.name for b in buttons if b.getRoleName() == "push button"]
            for name in ("Accueil", "Couper", "Copier", "Coller", "Factures", "Liste", "Web", "Trésorerie",
                         "Synchronisation", "Calculette", "Aide"):
                check(name in button_names, "the toolbar button %s is found by its name %r" % (name, button_names))
            inside = [(n.getRoleName(), n.name) for n in descendants(bar)]
            check(all(name for role, name in inside if role != "panel"),
                  "nothing in the toolbar goes unnamed " + repr(inside))
            for name in ("Précédent", "Suivant", "Afficher le volet latéral", "Masquer le volet latéral",
                         "Un seul affichage", "Deux affichages"):
                check(any(n == name for r, n in inside), "the segment %s is found by its name" % name)
            check(("entry", "Recherche") in inside, "the search field is found by its name")
            home = [b for b in buttons if b.name == "Accueil"]
            check(home and home[0].queryAction().nActions > 0, "a toolbar button offers its press")
        ended(scenes)

    # A register's row, cell by cell, each cell with its column's title.
    with ds.Shown(desktop, "registre") as scenes:
        app = program(scenes)
        tables = [n for n in descendants(app) if n.getRoleName() == "table" and
                  n.name.startswith("Opérations du compte ")] if app is not None else []
        check(len(tables) == 1, "the register's list is found by its name")
        if tables:
            grid = tables[0].queryTable()
            check(grid.nRows > 0 and grid.nColumns > 2,
                  "the list has rows and columns (%d, %d)" % (grid.nRows, grid.nColumns))
            titles = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
            check("Date" in titles and "Libellé" in titles, "the columns say their titles " + repr(titles))
            check(not any(".tiff" in t or "[" in t for t in titles),
                  "no column reads a picture's file name " + repr(titles))
            # The first row that has a date (the first ones may head a year).
            at = 0
            for r in range(grid.nRows):
                cell = grid.getAccessibleAt(r, titles.index("Date")) if "Date" in titles else None
                if cell is not None and cell.name:
                    at = r
                    break
            row = tables[0].getChildAtIndex(at)
            cells = [row.getChildAtIndex(i) for i in range(row.childCount)]
            read = []
            for c, cell in enumerate(cells):
                headers = cell.queryTableCell().columnHeaderCells
                read.append((headers[0].name if headers else None, cell.name))
                check(cell.getRoleName() == "table cell", "a row's cell is a table cell")
                check(grid.getAccessibleAt(at, c) == cell, "the table answers with the row's cell")
            print("row read:", read)
            check([title for title, _ in read] == titles, "each cell says its column's title")
            check(" ".join(text for _, text in read if text) == row.name, "the cells read the row " + repr(row.name))
            dates = [text for title, text in read if title == "Date"]
            check(len(dates) == 1 and len(dates[0]) >= 5 and dates[0][2] == "/",
                  "the date cell reads a date " + repr(dates))
        ended(scenes)

    # The operation entry, opened from its button: every field found by its label.
    with ds.Shown(desktop, "operation") as scenes:
        app = program(scenes)
        saisir = find(app, "push button", "Saisir") if app is not None else None
        check(saisir is not None, "the entry's button is found")
        if saisir is not None:
            press(saisir)
            for name in ("Libellé", "Date", "Sens", "Montant", "Mode de paiement", "N° de chèque", "Statut",
                         "Catégorie", "Mois", "Affectation", "Tiers", "Affaire", "Relevé"):
                check(find(app, "entry", name) is not None, "the entry's field %s is found by its name" % name)
            for name in ("Sens", "Statut", "Catégorie", "Opération prédéfinie"):
                check(find(app, "combo box", name) is not None, "the entry's pop-up %s is found by its name" % name)
            check(find(app, "push button", "Annuler") is not None, "the entry's Annuler is found by its name")
            # Escape cancels the entry, from the keyboard.
            desktop.focus(ds.window_titled(desktop, scenes.pid, "Nouvelle opération"))
            desktop.xdotool("key", "Escape")
            ds.poll(lambda: "Nouvelle opération" not in frames(app), timeout=15, interval=0.2)
            check("Nouvelle opération" not in frames(app), "Escape closed the entry")
        ended(scenes)

if failures:
    sys.exit(1)
print("ok")
