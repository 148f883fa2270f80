#!/usr/bin/env python3
"""Writes the drafting program's folder kit; the build runs it into its linework_kit folder.

    make_kit.py OUTPUT_FOLDER [--no-samples]

The kit is the program's own: the Czech message table LK.LKT (exactly 267 lines, Windows-1250,
CR LF), the start-up script LK.LKP that captions the menus, the typed-command hook COMMAND.LKP, the menu files PDMENU.LKM (384 lines)
and ICONMENU.LKM (168 lines), VYKRES.LKP that makes a new drawing or opens another (the unsaved changes asked about first), and the message box pictures BMP/MSG_INF.BMP, MSG_CNF.BMP and
MSG_ERR.BMP drawn here, and the strips of the 80 tool button pictures BMP/TOOLS24.BMP and
TOOLS16.BMP (button_art.py) and the pictures of the icon buttons LK.LKP shows (icon_art.py).
Message numbers that the program names itself are listed in
drafting/README.md.
"""

import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import button_art  # noqa: E402
import icon_art  # noqa: E402

# Messages 0..174 (file lines 1..175). Numbers without a text are kept free: their line reads "-".
MESSAGES = {
    0: "OK",
    1: "Ne",
    2: "Ano",
    3: "Uložit změny výkresu? ",
    4: "Ano",
    5: "Ne",
    6: "Storno",
    7: "Chyba",
    8: "Příkaz:",
    9: "Natočení pohledu",
    10: "Klepněte na políčko úhlu, zavřete klávesou Esc",
    11: "Rastr je příliš hustý, nezobrazí se",
    12: "Barva",
    13: "Klepnutím vyberte barvu, dalším klepnutím ji potvrďte",
    14: "Menší měřítko už nelze zvolit",
    15: "Tloušťka čáry",
    16: "Klepnutím vyberte tloušťku, dalším klepnutím ji potvrďte",
    17: "Větší měřítko už nelze zvolit",
    18: "Styl čáry",
    19: "Klepnutím vyberte styl, dalším klepnutím ho potvrďte",
    20: "Výkres je prázdný",
    21: "Typ čáry",
    22: "Klepnutím vyberte typ, dalším klepnutím ho potvrďte",
    23: "plná",
    24: "čárkovaná",
    25: "tečkovaná",
    26: "čerchovaná",
    27: "dvojitě čerchovaná",
    28: "neviditelná",
    29: "uživatelská",
    30: "Objekt leží ve skryté vrstvě. Přesto ho vybrat?",
    31: "Vrstvy",
    32: "Klepnutím vyberte aktivní vrstvu, dalším klepnutím ji potvrďte; Alt+klepnutí: zamknout/odemknout, "
        "Ctrl+klepnutí: skrýt/zobrazit, pravé tlačítko: skrýt/zobrazit, i tažením",
    33: "Další pohled v historii není",
    34: "Tento pohled není uložen (Ctrl+klepnutí ho uloží)",
    35: "Výřez: první roh",
    36: "Výřez: protější roh",
    37: "",
    38: "Toto jméno bloku nelze použít: ",
    39: "Vrstva ",
    40: "Posun: výchozí bod",
    41: "Posun: cílový bod",
    42: "",
    43: "Střed nového pohledu",
    44: "",
    47: "Velikost zaměřovacího čtverečku",
    48: "Nová velikost v pixelech:",
    49: "",
    50: "Krok rastru",
    51: "Krok v ose X:",
    52: "",
    53: "Krok v ose Y:",
    54: "",
    55: "Úhel ortogonálního režimu",
    56: "Úhel:",
    57: "",
    58: "Krok přichycení",
    59: "",
    60: "",
    62: "Tato předvolba vlastností není uložena (Ctrl+klepnutí ji uloží)",
    63: "Systémová proměnná",
    64: "Číslo proměnné (0..1498):",
    65: "",
    66: " = ",
    69: "Úsečka: počáteční bod",
    70: "Počet úseček",
    71: "Počet (1..255):",
    72: "",
    75: "Oblouk: počáteční bod",
    76: "Počet oblouků",
    77: "Počet (0..255):",
    78: "",
    80: "Otočit: vyberte objekty",
    81: "",
    82: "Otočit: střed otáčení",
    83: "Otočit: úhel",
    84: "",
    85: "Protáhnout: vyberte objekty křížovým oknem",
    86: "",
    87: "Protáhnout: výchozí bod",
    88: "Protáhnout: cílový bod",
    89: "Změna měřítka: vyberte objekty",
    90: "",
    91: "Změna měřítka: základní bod",
    92: "Změna měřítka: poměr",
    93: "Posunout: vyberte objekty",
    94: "",
    95: "Posunout: výchozí bod",
    96: "Posunout: cílový bod",
    97: "Kopírovat: vyberte objekty",
    98: "Kopírovat: cílový bod",
    99: "Kopírovat: výchozí bod",
    100: "Smazat: potvrďte výběr",
    101: "Smazat: vyberte objekty",
    104: "Některé objekty leží v neaktivních vrstvách a nebyly vybrány",
    106: "Okno: roh okna",
    107: "Výběr: klepněte na objekt, nebo na první roh okna",
    108: "",
    109: "Křížové okno: roh okna",
    110: "Křížové okno: protější roh",
    111: "Ohrada: body ohrady, ukončete pravým tlačítkem",
    112: "",
    113: "Rozsah hladin",
    114: "Od hladiny:",
    115: "Do hladiny:",
    116: "",
    117: "Výběr podle hodnoty",
    118: "Hodnota:",
    119: "",
    120: "Výkres je právě otevřen jiným programem: ",
    121: "Chyba ve výkresu na řádku ",
    122: "Soubor není výkres nebo je poškozen: ",
    123: "Soubor má neznámý formát: ",
    124: "",
    125: "Blok nebyl nalezen: ",
    126: "Blok je již definován: ",
    127: "Kde je soubor ",
    129: "Pokyn pro právě prováděný krok (klepnutím ho zopakujete)",
    130: "Stav skriptu (pravým tlačítkem krokování)",
    131: "Souřadnice kurzoru (klepnutím změníte zobrazení)",
    132: "Skript ještě běží.%%Přerušit ho a ukončit program?",
    133: "Výkres byl změněn.%%Uložit ho před ukončením?",
    134: "Ukončit program Linework?",
    136: "Soubor nelze otevřít: ",
    137: "Soubor nelze zapsat: ",
    138: "Nedostatek paměti",
    139: "Příliš mnoho objektů",
    140: "Neplatné číslo",
    141: "Hodnota je mimo povolený rozsah",
    142: "Import DXF skončil s chybami, viz ",
    143: "Neznámá entita DXF: ",
    144: "Import HPGL: neznámý příkaz ",
    145: "Soubor snímku je poškozen",
    146: "Obrázek nelze načíst: ",
    147: "Písmo nelze načíst: ",
    148: "Tisk se nezdařil",
    149: "Výkres se nepodařilo uložit.%%Zvolte Ne (neukládat) nebo Storno.",
    # The causes a failed load names after the file, and the question before a save writes over
    # a file that could not be read as a drawing.
    150: "soubor neexistuje",
    151: "soubor nelze přečíst",
    152: "soubor je prázdný",
    153: "soubor není výkres",
    154: "soubor je zkrácený",
    155: "soubor obsahuje poškozený záznam",
    156: "Tento soubor se nepodařilo přečíst jako výkres. Přesto ho přepsat? ",
    # A picture placed that the drawing does not show (the file's name follows), and a typed line
    # too long: its length once cleaned, the limit, then the line.
    157: "Výkres zobrazí jen obrázky PCX s 1 nebo 4 bity na bod v jedné rovině.%%Tento obrázek nelze umístit: ",
    158: "Příkazový řádek je příliš dlouhý: ",
    159: " znaků po úpravě, nejvýše ",
    172: "Tiskárna není připravena",
    173: "Příliš mnoho vnořených bloků",
    174: "Operaci nelze vrátit",
}

# Hints of Edit1 and of Label1, Label2, Label3, Panel1, Label4, Image1, Label5, Image2, Label6,
# Image3 (lines 176..186), and the status-panel string (line 187).
CONTROL_HINTS = [
    "Příkazový řádek: příkaz, souřadnice nebo jméno objektu",
    "Pokyn příkazu",
    "Měřítko (klepnutím ho změníte)",
    "Barva (klepnutím ji vyberete)",
    "Aktuální barva",
    "Tloušťka čáry (klepnutím ji vyberete)",
    "Aktuální tloušťka",
    "Styl čáry (klepnutím ho vyberete)",
    "Aktuální styl",
    "Typ čáry (klepnutím ho vyberete)",
    "Aktuální typ",
]
STATUS_STRING = "Vrstva %d"

# Hints of tool buttons 1..80 (lines 188..267).
TOOL_HINTS = (
    [f"Uložený pohled {v} (Ctrl: uložit)" for v in range(1, 11)]
    + [
        "Zvětšit výřez",
        "Zvětšit 2x (Alt: 10x)",
        "Posun vpravo dolů",
        "Posun vpravo",
        "Posun vpravo nahoru",
        "Překreslit",
        "Zmenšit 2x (Alt: 10x)",
        "Posun dolů",
        "Posun",
        "Posun nahoru",
        "Předchozí pohled",
        "Střed pohledu (Ctrl: velikost zaměřovače)",
        "Posun vlevo dolů",
        "Posun vlevo",
        "Posun vlevo nahoru",
        "Celý výkres",
        "Rastr (Ctrl: krok rastru)",
        "Ortogonální režim",
        "Režim úhlu (Ctrl: úhel)",
        "Přichycení (Ctrl: krok)",
    ]
    + [f"Předvolba vlastností {chr(ord('A') + i)} (Ctrl: uložit)" for i in range(10)]
    + ["Výběr oknem"]
    + [f"Výběrové okno druhu {k}" for k in range(1, 13)]
    + [
        "Natočení pohledu",
        "Systémová proměnná",
        "Úsečka (Ctrl: počet)",
        "Oblouk (Ctrl: počet)",
        "Otočit",
        "Protáhnout",
        "Změna měřítka",
        "Posunout",
        "Kopírovat",
        "Smazat",
        "Smazat vše viditelné",
        "Zpět",
        "Vybrat vše",
        "Výběr oknem",
        "Výběr jednoho objektu",
        "Výběr křížovým oknem",
        "Výběr ohradou",
        "Filtr hladin (Ctrl: zapnout)",
        "Filtr hodnot (Ctrl: zapnout)",
        "Filtr vrstev (Ctrl: zapnout)",
        "Filtr barev (Ctrl: zapnout)",
        "Filtr vrstev a barev (Ctrl: zapnout)",
        "Filtr 5 (Ctrl: zapnout)",
        "Výběr podle posledního",
        "Přidávat do výběru",
        "Odebírat z výběru",
        "Zastavit",
    ]
)

# The main menu: top menu captions and, per top menu, its items (caption, script line). The line
# of item i (1..32) of top menu t (1..12) is PDMENU.LKM line 32 (t - 1) + i. A line is one store
# line (127 characters at most) and always ends the run itself: a false "if" would go on to the
# next store line, which holds whatever ran before, so every "if" carries its "else".
# Nový and Otevřít replace the drawing: VYKRES.LKP asks first whether to save its changes.
OPEN_DRAWING = "run @otevrit 1 VYKRES.LKP"
NEW_DRAWING = "run @novy 1 VYKRES.LKP"
SAVE_DRAWING = ('900$ = name; if 900$ == "NONAME.LKD"; 900$ = fsname "*.LKD" LKD; if 900$ == ""; stop; else save 900$; '
                "stop; else save; stop")
# Kreslit > Text, Kóta, Šrafa and Obrázek run labels of KRESLIT.LKP: each asks its points by click, as its
# prompts say.
DRAW_TEXT = "run @text 1 KRESLIT.LKP"
DRAW_DIMENSION = "run @kota 1 KRESLIT.LKP"
DRAW_HATCH = "run @srafa 1 KRESLIT.LKP"
DRAW_PICTURE = "run @obrazek 1 KRESLIT.LKP"
# BLOK.LKP keeps lines 1 to 16 free: a block insert takes its attribute values from them.
DRAW_BLOCK = "run @blok 1 BLOK.LKP"
# Upravit > Kopírovat, Posunout, Otočit and Změnit měřítko are the program's own edit steps: the selection
# follows the cursor, copied, moved, turned or scaled, while the last point waits. What is selected when the
# item is chosen is what the edit takes; with nothing selected the step asks for the objects first.
COPY_SELECTION = "copy; stop"
MOVE_SELECTION = "move; stop"
ROTATE_SELECTION = "rotate; stop"
SCALE_SELECTION = "scale; stop"
MENUS = [
    ("&Soubor", [
        ("&Nový", NEW_DRAWING),
        ("&Otevřít...", OPEN_DRAWING),
        ("&Uložit", SAVE_DRAWING),
        ("Uložit &jako...", '900$ = fsname "Výkresy (*.LKD)|*.LKD" LKD; if 900$ == ""; stop; else save 900$; stop'),
        ("Import &DXF...", "run 1 1 DXFIN.LKP"),
        ("Import &HPGL...", '900$ = foname "HPGL (*.PLT)|*.PLT" PLT; if 900$ == ""; stop; else hpglin 900$; zall; stop'),
        ("&Snímek SLD...", '900$ = foname "Snímky (*.SLD)|*.SLD" SLD; if 900$ == ""; stop; else lslide 900$; stop'),
        ("&Konec", "quit"),
    ]),
    ("&Zobrazit", [
        ("&Celý výkres", "zall; stop"),
        ("&Předchozí pohled", "zprev; stop"),
        ("Z&většit", "z+; stop"),
        ("Z&menšit", "z-; stop"),
        ("&Překreslit", "redraw; stop"),
        ("&Vrstvy...", "dlg layer; stop"),
        ("Rastr &zapnout", "sv 65 1; redraw; stop"),
        ("Rastr &vypnout", "sv 65 0; redraw; stop"),
    ]),
    ("&Kreslit", [
        ("Ú&sečka", 'A = getd 0 X "Úsečka: první bod"; if A == 0; stop; else A = getd 0 Z "Druhý bod"; if A == 0; stop; else line X Y Z a; stop'),
        ("&Kružnice", 'A = getd 0 X "Kružnice: střed"; if A == 0; stop; else A = getd 2 R "Poloměr"; if A == 0; stop; else circle X Y R; stop'),
        ("&Oblouk", 'A = getd 0 X "Oblouk: střed"; B = getd 0 Z "Začátek"; C = getd 0 b "Konec"; if C == 0; stop; else arc X Y Z a b c; stop'),
        ("O&brázek...", DRAW_PICTURE),
        ("&Text...", DRAW_TEXT),
        ("Kót&a", DRAW_DIMENSION),
        ("Š&rafa", DRAW_HATCH),
        ("B&lok...", DRAW_BLOCK),
    ]),
    ("&Upravit", [
        ("&Zpět", "u; stop"),
        ("Smazat &poslední", "ud; stop"),
        ("Vybrat &vše", "sel 1; stop"),
        ("Zrušit vý&běr", "sel 0; stop"),
        ("&Smazat vybrané", "erase; stop"),
        ("&Rozložit vybrané", "explode; stop"),
        ("&Kopírovat vybrané", COPY_SELECTION),
        ("&Posunout vybrané", MOVE_SELECTION),
        ("Vlastnosti &vybraným", "change 255; stop"),
        ("Posunout vybrané &o...", 'input D 0 "Posunout o x"; input E 0 "a o y"; move D E 0; stop'),
        ("O&točit vybrané", ROTATE_SELECTION),
        ("Změnit &měřítko vybraných", SCALE_SELECTION),
    ]),
    ("&Nastavení", [
        ("&Zvuky zapnout", "sv 35 1; stop"),
        ("Zvuky &vypnout", "sv 35 0; stop"),
        ("&Pípání zapnout", "sv 36 1; stop"),
        ("P&ípání vypnout", "sv 36 0; stop"),
        ("&Ortogonální režim zapnout", "sv 66 1; stop"),
        ("Ortogonální režim vypnou&t", "sv 66 0; stop"),
        ("Přichytit k &rastru", "sv 68 1; stop"),
        ("Nepřichy&tit k rastru", "sv 68 0; stop"),
    ]),
    ("Nápo&věda", [
        ("&Jak začít", 'msg info "Soubor > Otevřít: výkres. Kreslit: úsečka dvěma klepnutími. Upravit > Zpět. Soubor > Uložit jako."; stop'),
    ]),
]

# Icon buttons: ICONMENU.LKM line n is button n (1..60 on the right panel, 61..168 on the left).
ICONS = {
    1: OPEN_DRAWING,
    2: SAVE_DRAWING,
    3: "run 1 1 DXFIN.LKP",
    4: "zall; stop",
    5: "zprev; stop",
    6: "redraw; stop",
    7: MENUS[2][1][0][1],
    8: MENUS[2][1][1][1],
    9: "u; stop",
    10: "dlg layer; stop",
    11: DRAW_DIMENSION,
    12: DRAW_HATCH,
    13: ROTATE_SELECTION,
    14: SCALE_SELECTION,
}
ICON_HINTS = {1: "Otevřít výkres", 2: "Uložit výkres", 3: "Import DXF", 4: "Celý výkres", 5: "Předchozí pohled",
              6: "Překreslit", 7: "Úsečka", 8: "Kružnice", 9: "Zpět", 10: "Vrstvy", 11: "Kóta", 12: "Šrafa",
              13: "Otočit vybrané", 14: "Změnit měřítko vybraných"}


# The system variables and store lines the shipped scripts rely on (drafting/script/README.md).
START_SETTINGS = [
    "sv 1348 10 1349 10",   # grid spacing
    "sv 65 0 68 0",         # grid and grid snap off
]
def cp1250(text):
    return text.encode("cp1250")


def message_table():
    lines = [MESSAGES.get(n, "-") for n in range(175)]
    lines = ['"' + t + '"' if t != t.strip() or t == "" else t for t in lines]
    lines += CONTROL_HINTS + [STATUS_STRING] + TOOL_HINTS
    assert len(CONTROL_HINTS) == 11 and len(TOOL_HINTS) == 80, (len(CONTROL_HINTS), len(TOOL_HINTS))
    assert len(lines) == 267, len(lines)
    return b"".join(cp1250(line) + b"\r\n" for line in lines)


def start_script():
    """LK.LKP: captions the menus, sets the settings and opens the drawing named on the command
    line. The commands of the view family come last, so
    that a program without them still has its menus and its drawing."""
    lines = ["/ Linework: menus, settings and the drawing to open"]
    for t, (caption, items) in enumerate(MENUS, start=1):
        lines.append(f'pdmenu {t} 0 set "{caption}"')
        for i, (item, _) in enumerate(items, start=1):
            lines.append(f'pdmenu {t} {i} set "{item}"')
    for t in range(len(MENUS) + 1, 13):
        lines.append(f'pdmenu {t} 0 set ""')
    # The icon buttons shown, each with its hint and its picture; their places are the panel's.
    for n, hint in ICON_HINTS.items():
        lines.append(f'icon {n} set 1 -1 -1 -1 -1 "{hint}" "BMP\\{icon_art.PICTURES[n][0]}.BMP"')
    lines += START_SETTINGS
    # Input option bit 29: the wheel turned away from the user zooms in.
    lines.append("A = sv 434; A = A | 20000000H; sv 434 A")
    # The drawing named on the command line ("./make.sh run linework" names the sample).
    # A drawing that opens is zoomed to its extents; one that does not (a name of no file
    # included) is named with its cause, and the empty drawing stays as it is.
    # A word that begins with "-" is an option (a test runner's), not a drawing.
    lines.append('900$ = param 1; if 900$ == ""; stop; else A = asc 1 900$')
    lines.append('if A == 45; stop; else load new 900$')
    lines.append('Z = sv 77; if Z == 0; zall; stop; else stop')
    return b"".join(cp1250(line) + b"\r\n" for line in lines)


def drawing_script():
    """VYKRES.LKP: a new drawing (@novy) or another drawing opened (@otevrit). A drawing with
    changes no file holds is asked about first, with the program's own save question: Ano saves
    it (under a name asked for when it has none; a name not given, or a save that fails, keeps
    the drawing as it is), Ne drops the changes, Storno keeps the drawing."""
    lines = [
        "/ Linework: a new drawing or another opened, the unsaved changes asked about first",
        "@novy; call @zmeny",
        # A new drawing has no blocks and no name: "save" then asks for one, not NONAME.LKD.
        "kill new; purge; redraw; stop",
        "@otevrit; call @zmeny",
        # The drawing is replaced only by a file read whole ("load new"): one that cannot be read
        # leaves the drawing as it was and says why.
        '900$ = foname "Výkresy (*.LKD)|*.LKD" LKD; if 900$ == ""; stop; else load new 900$; M = sv 77',
        "if M == 0; zall; stop; else stop",
        '@zmeny; M = modif; if M == 0; ret; else msg cnf M 3 "' + MESSAGES[3].strip() + '"',
        "if M == 2; ret",
        "if M != 1; stop",
        '900$ = name; if 900$ != "NONAME.LKD"; save; jmp +@ulozeno',
        '900$ = fsname "Výkresy (*.LKD)|*.LKD" LKD; if 900$ == ""; stop; else save 900$',
        "@ulozeno; M = sv 77; if M == 0; ret; else stop",
    ]
    for line in lines:
        assert len(line.encode("cp1250")) <= 127, line
    return b"".join(cp1250(line) + b"\r\n" for line in lines)


def draw_script():
    """KRESLIT.LKP: the drawing items whose steps take more than a menu line: a text at a point
    with a height that reads at the present zoom unless another is given; an aligned dimension
    by its two points and the place of its line; a hatch by the points of its outline, ended by
    the right button (Enter), the outline so far shown at each point; a picture between two corners."""
    lines = [
        "/ Linework: text, dimension, hatch and picture, their points clicked",
        '@text; input 900$ 0 "Text"; if 900$ == ""; stop; else A = getd 0 X "Text: bod vložení"; if A == 0; stop',
        # 15 pixels of the present zoom (world units per pixel); a click or a number sets another.
        'H = sv 1352; H = H * 15; A = getd 2 H "Text: výška (pravé tlačítko: čitelná)"; if H <= 0; stop',
        "G = H * 0.8; text X Y H G 0 32 900$; stop",
        '@kota; A = getd 0 X "Kóta: první bod"; if A == 0; stop',
        'A = getd 0 Z "Kóta: druhý bod"; if A == 0; stop',
        'A = getd 0 b "Kóta: poloha kótovací čáry"; if A == 0; stop',
        # The unit normal (M, N) of the measured line, and how far the clicked place lies along it.
        "D = Z - X; E = a - Y; L = D * D; F = E * E; L = L + F; L = sqrt L; if L == 0; stop",
        "M = -E / L; N = D / L; P = b - X; Q = c - Y; P = P * M; Q = Q * N; O = P + Q; P = M * O; Q = N * O",
        "21# = X; 22# = Y; 23# = X + P; 24# = Y + Q; 25# = Z + P; 26# = a + Q; 27# = Z; 28# = a",
        "29# = 23# + 25#; 29# = 29# / 2; 30# = 24# + 26#; 30# = 30# / 2; 31# = L; dim 0; stop",
        "@srafa; I = 21; N = 0",
        '@bod; A = getd 0 I# "Šrafa: bod obrysu (pravé tlačítko: konec)"; if A == 0; jmp +@konec',
        # Each point shows the outline so far, as the line button shows its polyline: the version through
        # the points before goes (u) and one through all of them comes, from three points on the hatch.
        "I = I + 2; N = N + 1; if N > 2; u",
        "if N > 1; M = N - 1; hatch M",
        "if N < 255; jmp -@bod",
        # Ended: three points or more are the hatch; the line through two goes.
        "@konec; if N == 2; u",
        "stop",
        # A picture between two clicked corners (in any order), its pixels stretched to fill them;
        # the right button for the second takes one picture pixel a screen pixel of the present zoom.
        '@obrazek; 900$ = foname "PCX (*.PCX)|*.PCX" PCX; if 900$ == ""; stop',
        'A = getd 0 X "Obrázek: první roh"; if A == 0; stop',
        'B = getd 0 Z "Obrázek: protější roh (pravé tlačítko: pixel za pixel)"; P = sv 1352',
        "if B == 0; bmref X Y P P 900$; stop",
        "if Z < X; D = X; X = Z; Z = D",
        "if a > Y; D = Y; Y = a; a = D",
        # The picture's columns and rows are known once it is made: it is made, then sized.
        # A picture the drawing cannot show is refused with a message and nothing is added: the
        # sizing below would otherwise take the newest entity that is there.
        "bmref X Y P P 900$; A = sv 77; if A != 0; stop",
        "sel 0; sel 12; etsv 0; C = sv 178; R = sv 179; C += 1; R += 1",
        "P = Z - X; P = P / C; Q = Y - a; Q = Q / R; if P > 0 and Q > 0; 23# = P; 24# = Q; svte",
        "sel 0; redraw; stop",
    ]
    for line in lines:
        assert len(line.encode("cp1250")) <= 127, line
    return b"".join(cp1250(line) + b"\r\n" for line in lines)


def block_script():
    """BLOK.LKP: a block inserted where the user clicks, at scale 1, following the cursor until
    then; the values of the attributes that ask for one are asked with their own prompts, the
    default taken on an empty answer. An insert takes value i from store line i, so the program
    keeps off lines 1 to 16 and gathers the values in lines 921 to 936 first (asking for one
    unpacks the definition into lines 1 to 3)."""
    lines = ["/ Linework: a block inserted where the user clicks; lines 1 to 16 hold its attribute values"]
    lines += ["/"] * 15
    lines += [
        '@blok; input 900$ 0 "Blok: jméno"; if 900$ == ""; stop',
        'N = nrab 900$; if N >= 0; jmp +@hodnoty; else msg err "' + MESSAGES[125] + '" 900$; stop',
        "@hodnoty; I = 1; if N > 16; N = 16",
        "@dalsi; if I > N; jmp +@vlozit; else F = batrdef I 900$; F = F & 127; J = 920 + I; J$ = \"\"",
        'if F != 0; 919$ = 3$ " (Enter: " 2$ ")"; input J$ 0 919$',
        'if F != 0 and J$ == ""; J$ = 2$',
        "I = I + 1; jmp -@dalsi",
        "@vlozit; I = 1",
        "@kopie; if I > N; jmp +@bod; else J = 920 + I; I$ = J$; I = I + 1; jmp -@kopie",
        '@bod; print "Blok: bod vložení"; insert 900$ 1 1 0; stop',
    ]
    assert lines[16].startswith("@blok")
    for line in lines:
        assert len(line.encode("cp1250")) <= 127, line
    return b"".join(cp1250(line) + b"\r\n" for line in lines)


def click_hook():
    """MKEY1.LKP: a click in the drawing with no command waiting selects what lies under it, or
    begins a selection window there."""
    return b"".join(cp1250(line) + b"\r\n" for line in ["/ Linework: a click selects", "pick; stop"])


def command_hook():
    """COMMAND.LKP: every line typed at the command line that has no hook of its own comes here.
    The program puts the cleaned line into 0$; line 2 copies it over line 3, which then runs as
    the typed statements, and line 4 ends the run."""
    lines = [
        "/ Linework: a typed command line arrives in 0$ and runs as line 3",
        "3$ = 0$",
        "/",
        "stop",
    ]
    return b"".join(cp1250(line) + b"\r\n" for line in lines)


def checked(line):
    assert len(line.encode("cp1250")) <= 127, line
    assert line == "/" or line.split("; ")[-1].split(" ")[0] in ("stop", "quit", "end", "run"), line
    return line


def menu_file():
    lines = ["/"] * 384
    for t, (_, items) in enumerate(MENUS, start=1):
        for i, (_, line) in enumerate(items, start=1):
            lines[32 * (t - 1) + i - 1] = line
    return b"".join(cp1250(checked(line)) + b"\r\n" for line in lines)


def icon_menu_file():
    lines = [ICONS.get(n, "/") for n in range(1, 169)]
    return b"".join(cp1250(checked(line)) + b"\r\n" for line in lines)


# The DXF import's name tables: store line 468 + n names the DXF text styles of font n, 484 + n
# the line types of line type n, each as "/NAME/NAME/".
TEXT_STYLES = {468: "/STANDARD/", 470: "/ROMANS/TXT/"}
LINE_TYPES = {484: "/CONTINUOUS/BYLAYER/", 485: "/DASHED/HIDDEN/", 486: "/DOT/", 487: "/DASHDOT/CENTER/",
              488: "/DIVIDE/PHANTOM/"}


def dxf_import_script():
    """DXFIN.LKP: asks for the file, sets the import options (LAYER table, BLOCKS, MTEXT codes
    stripped) and imports; the program lines stay clear of the name tables from line 468 on.

    Before the import the layer-name lines 745..999 (layer n in line 744 + n) take the drawing's
    own layer names from its side file (.LKL: record n of 128 bytes at byte n x 128, the name in
    the first 127, the last byte 0), and a layer that holds entities without a name takes its own
    number as a name, which no DXF name can match (a DXF name of digits is that layer anyway).
    So the DXF's new layer names go to layers the drawing does not use, and its LAYER table gives
    colours to those only; layer 0, which the DXF's layer "0" is, keeps its word. After the import
    the names the import gave are written into the side file (a copy beside it, renamed over it),
    so the drawing keeps them and a later import finds the same layers. A drawing without a name
    has no side file: its used layers are kept free all the same. Scratch lines are 460..466,
    below the tables."""
    program = [
        "/ Linework: import of a DXF drawing, the drawing's layers kept",
        '460$ = foname "DXF (*.DXF)|*.DXF" DXF; if 460$ == ""; stop; else sv 407 0E0CH',
        # A call goes on at the line after it.
        "call @nazvy",
        "W = sv 444; dxfin 460$; sv 444 W; call @zapsat",
        "zall; stop",
        # The side file's name: the drawing's with .LKL for its extension; D = 0 for no drawing file.
        '@nazvy; sv 47 0; info layer; 461$ = name; D = 1; if 461$ == "NONAME.LKD"; D = 0',
        "463$ = norm ext 461$; L = len 463$; E = len 461$; E = E - L; E += 1; 461$ = sdelete E L 461$",
        '461$ = 461$ ".LKL"; 462$ = 461$ ".~lk"; B = 0; A = exist 461$; if A == 0 or D == 0; jmp +@cist',
        "bopen 461$; A = sv 77; if A == 0; B = 1",
        "@cist; I = 1",
        # Line 744 + I: the name of record I (when its last byte is 0), or I for a used layer.
        '@vrstva; J = 744 + I; J$ = ""; if B == 0; jmp +@pouzita',
        'P = I * 128; write bin "" P Q; 463$ = read bin 1 127; 464$ = read bin 1; C = bin 1 464$',
        "if C == 0; J$ = norm 463$",
        '@pouzita; N = 811 + I; N = sv N; if N > 0 and J$ == ""; J$ = I',
        "I += 1; if I <= 255; jmp -@vrstva",
        "close bin; ret",
        # The names the import gave, into a copy of the side file (made up to 256 records of zeros).
        "@zapsat; if D == 0; ret",
        "A = exist 461$; if A != 0; os copy 461$ 462$; else os del 462$",
        "bopen 462$; A = sv 77; if A != 0; ret",
        '465$ = bin 4 0 0 0 0 0 0 0 0; 465$ = 465$ 465$ 465$ 465$; 466$ = bin 1 0; write bin "" eof S',
        "@doplnit; if S < 32768; write bin 465$; write bin 466$; S += 128; jmp -@doplnit",
        "I = 1; M = 0",
        # A line that is empty or a used layer's number names nothing; one the record holds already
        # stays as it is.
        "@zapis; J = 744 + I; 463$ = J$; 464$ = I; if 463$ == \"\" or 463$ == 464$; jmp +@dalsi",
        'P = I * 128; write bin "" P Q; 467$ = read bin 1 127; 464$ = read bin 1; C = bin 1 464$',
        '467$ = norm 467$; if C != 0; 467$ = ""',
        "if 467$ == 463$; jmp +@dalsi",
        'write bin 465$ P Q; write bin 466$; write bin 463$ P Q; M = 1',
        "@dalsi; I += 1; if I <= 255; jmp -@zapis",
        "close bin; if M == 0; os del 462$; ret",
        "os del 461$; os ren 462$ 461$; ret",
    ]
    for line in program:
        assert len(line.encode("cp1250")) <= 127, line
    lines = program + ["/"] * (467 - len(program))
    for n in range(468, 490):
        lines.append(TEXT_STYLES.get(n) or LINE_TYPES.get(n) or "/")
    assert len(lines) == 489 and lines[467] == "/STANDARD/"
    return b"".join(cp1250(line) + b"\r\n" for line in lines)


def bmp(width, height, pixels):
    """A 24-bit bottom-up BMP of rows of (r, g, b), top row first."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        body += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


# 7 x 9 glyphs of the three signs, "#" set.
GLYPHS = {
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", "..#..", ".....", "..#..", "..#.."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", "..#.."],
}


def sign_picture(glyph, colour):
    """A 32 x 32 disc in the colour with the glyph in white, scaled 3 times, on the form's grey."""
    size = 32
    grey = (192, 192, 192)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - 15.5, y - 15.5
            inside = dx * dx + dy * dy <= 15.0 * 15.0
            row.append(colour if inside else grey)
        rows.append(row)
    shape = GLYPHS[glyph]
    top = (size - 3 * len(shape)) // 2
    left = (size - 3 * len(shape[0])) // 2
    for gy, line in enumerate(shape):
        for gx, c in enumerate(line):
            if c != "#":
                continue
            for y in range(3):
                for x in range(3):
                    rows[top + 3 * gy + y][left + 3 * gx + x] = (255, 255, 255)
    return bmp(size, size, rows)


def run(what, command, **kw):
    """Runs a generator of a sample; a missing tool leaves that sample out and says so."""
    try:
        subprocess.run(command, check=True, **kw)
        return True
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"make_kit.py: {what} not made: {e}", file=sys.stderr)
        return False


def samples(out, root):
    """The sample files, made by the project's writers and by the tools of tools/deps.txt."""
    py = sys.executable
    src = root / "samples" / "linework"
    for name, json in (("PODKLAD", "PODKLAD.json"), ("KRESBA", "kresba.json")):
        run(name + ".LKD", [py, "-B", "-m", "lkdwriter", "build", str(src / json), str(out / (name + ".LKD")),
                            "--pictures", str(out)], cwd=root / "tools")
    run("SAMPLE.SLD", [py, "-B", str(root / "tools" / "slidewriter" / "slidewriter.py"), "build",
                       str(src / "slide.json"), str(out / "SAMPLE.SLD")])
    with tempfile.TemporaryDirectory() as tmp:
        if run("SAMPLE.DXF", ["/usr/bin/python3", "-B", str(root / "tools" / "dxf_conformance" / "ezdxf_fixtures.py"),
                              tmp]):
            shutil.copyfile(Path(tmp) / "PLAN12.DXF", out / "SAMPLE.DXF")
            shutil.copyfile(Path(tmp) / "PLAN2K.DXF", out / "SAMPLE2K.DXF")
    plot = ("set terminal hpgl; set output '" + str(out / "SAMPLE.PLT") + "'; unset key; "
            "set samples 60; plot [0:6.3] sin(x), cos(x)")
    run("SAMPLE.PLT", ["gnuplot", "-e", plot])
    # A picture Kreslit > Obrázek... draws: 4 bits (16 colours) in one plane.
    run("SAMPLE.PCX", [py, "-B", "-m", "lkdwriter", "sample-pcx", str(out / "SAMPLE.PCX")], cwd=root / "tools")


def main():
    root = Path(__file__).resolve().parents[2]
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        print("usage: make_kit.py OUTPUT_FOLDER [--no-samples]", file=sys.stderr)
        sys.exit(2)
    out = Path(sys.argv[1])
    (out / "BMP").mkdir(parents=True, exist_ok=True)
    (out / "LK.LKT").write_bytes(message_table())
    (out / "LK.LKP").write_bytes(start_script())
    (out / "COMMAND.LKP").write_bytes(command_hook())
    (out / "PDMENU.LKM").write_bytes(menu_file())
    (out / "ICONMENU.LKM").write_bytes(icon_menu_file())
    (out / "DXFIN.LKP").write_bytes(dxf_import_script())
    (out / "VYKRES.LKP").write_bytes(drawing_script())
    (out / "KRESLIT.LKP").write_bytes(draw_script())
    (out / "BLOK.LKP").write_bytes(block_script())
    (out / "MKEY1.LKP").write_bytes(click_hook())
    (out / "BMP" / "MSG_INF.BMP").write_bytes(sign_picture("i", (40, 90, 200)))
    (out / "BMP" / "MSG_CNF.BMP").write_bytes(sign_picture("?", (30, 140, 60)))
    (out / "BMP" / "MSG_ERR.BMP").write_bytes(sign_picture("!", (200, 40, 30)))
    if "--no-samples" not in sys.argv:
        samples(out, root)
    for size in (24, 16):
        (out / "BMP" / f"TOOLS{size}.BMP").write_bytes(bmp(80 * size, size, button_art.strip(size)))
    for n, (name, _) in icon_art.PICTURES.items():
        (out / "BMP" / f"{name}.BMP").write_bytes(bmp(icon_art.SIZE, icon_art.SIZE, icon_art.picture(n)))


if __name__ == "__main__":
    main()
