# SPDX-License-Identifier: MIT
"""What a screen reader finds of the window on Linux's accessibility bus (AT-SPI): each text field
named by its caption, described by its unit, and with one run of text attributes over its whole
text; each indicator named by its field's caption; and the credit label a link that, pressed,
opens the feedback box, which describes itself with its text and which OK closes again.

Usage: atspi_test.py PATH_TO_MILLCALC CREDIT_TEXT"""

import re
import sys
import warnings

import desktop_session as session

# The action calls of Debian 12's AT-SPI bindings are marked deprecated without a replacement there.
warnings.simplefilter("ignore", DeprecationWarning)

FIELDS = {
    "Диаметр фрезы": "мм", "Кол-во зубьев": "шт", "Скорость резания": "м/мин",
    "Подача на зуб": "мм", "Обороты шпинделя": "об/мин", "Подача минутная": "мм/мин",
}
# A screen reader speaks a field's text run by run: each must reach the text's end.
RUN_TEXTS = ["", "4", "1234567890" * 6 + ".125", "1.234568E+07"]
INDICATORS = {"Скорость резания", "Подача на зуб", "Обороты шпинделя", "Подача минутная"}


def by_role(app, role):
    return [node for node in session.descendants(app) if node.get_role() == role]


def check_attribute_runs(Atspi, field):
    for text in RUN_TEXTS:
        assert Atspi.EditableText.set_text_contents(field, text)
        session.wait_for(f"the field to hold {text!r}",
                         lambda text=text: Atspi.Text.get_text(field, 0, len(text) + 1) == text, timeout=15)
        for offset in range(max(len(text), 1)):
            attributes, start, end = Atspi.Text.get_attribute_run(field, offset, False)
            assert (start, end) == (0, len(text)), (text, offset, start, end)
            assert attributes.get("justification") == "center" and "family-name" in attributes, attributes


def main():
    session.require_private_display()
    binary, credit = sys.argv[1], sys.argv[2]
    with session.accessibility_bus() as env, session.calculator(binary, env) as (process, _):
        Atspi = session.atspi()
        app = session.application(Atspi, process.pid)
        assert app.get_name() == "millcalc", app.get_name()

        frames = by_role(app, Atspi.Role.FRAME)
        assert [frame.get_name() for frame in frames] == [session.TITLE], [f.get_name() for f in frames]

        fields = {node.get_name(): node.get_description() for node in by_role(app, Atspi.Role.TEXT)}
        assert fields == FIELDS, fields
        diameter = next(node for node in by_role(app, Atspi.Role.TEXT) if node.get_name() == "Диаметр фрезы")
        check_attribute_runs(Atspi, diameter)

        # Indicators show nothing yet: no description, and a name that tells which field they belong to.
        labels = [node for node in by_role(app, Atspi.Role.LABEL) if node.get_name() in INDICATORS]
        assert sorted(node.get_name() for node in labels) == sorted(list(INDICATORS) * 2), \
            [node.get_name() for node in labels]
        assert all(node.get_description() == "" for node in labels)

        links = by_role(app, Atspi.Role.LINK)
        assert len(links) == 1, links
        logo = links[0]
        assert logo.get_name() == credit.strip(), (logo.get_name(), credit)
        assert Atspi.Action.get_n_actions(logo) == 1, "the credit label offers no action"
        assert Atspi.Action.get_action_name(logo, 0).lower() == "press", Atspi.Action.get_action_name(logo, 0)
        Atspi.Action.do_action(logo, 0)

        def feedback_box():
            for node in session.descendants(app):
                if session.read(node, lambda n: (n.get_role(), n.get_name())) == (Atspi.Role.ALERT, "Обратная связь"):
                    return node
            return None

        box = session.wait_for("the feedback box", feedback_box, timeout=15)
        # The box says its text itself, line by line, to a screen reader reading it as it opens.
        assert re.fullmatch(r"ICQ \S+\ne-Mail \S+@\S+\nSite \S+", box.get_description()), box.get_description()
        texts = [node.get_name() for node in session.descendants(box) if node.get_role() == Atspi.Role.LABEL]
        assert any(text.startswith("           ICQ ") and "\r\n     e-Mail " in text and "\r\nSite  " in text
                   for text in texts), texts
        buttons = [node for node in session.descendants(box) if node.get_role() == Atspi.Role.PUSH_BUTTON]
        assert [button.get_name() for button in buttons] == ["OK"], [b.get_name() for b in buttons]
        Atspi.Action.do_action(buttons[0], 0)
        session.wait_for("the feedback box to close", lambda: feedback_box() is None, timeout=15)
        print("found:", len(fields), "fields with whole attribute runs,", len(labels) // 2,
              "indicators, the credit link and its box")
    print("ok")


if __name__ == "__main__":
    main()
