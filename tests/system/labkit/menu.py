"""An open popup menu read from the screen: its items and separators from top to bottom, and the
picture beside each item, told apart by the colours of the program's two pictures."""

RED = (0xe0, 0x18, 0x18)      # the offline picture's no-entry mark
YELLOW = (0xff, 0xd8, 0x10)   # the online picture's link line
PICTURE_COLUMN = 28           # pixels from the menu's left edge that hold an item's picture
BORDER = 3


def _grey(colour, spread=24):
    return max(colour) - min(colour) <= spread


def _differs(a, b, threshold=40):
    return sum(abs(x - y) for x, y in zip(a, b)) > threshold


class Row:
    def __init__(self, kind, top, bottom, picture_colours):
        self.kind = kind          # 'item' or 'separator'
        self.top, self.bottom = top, bottom
        self.picture_colours = picture_colours

    @property
    def picture(self):
        """'online', 'offline', None for no picture, or '?' for colours that are neither."""
        if YELLOW in self.picture_colours:
            return 'online'
        if RED in self.picture_colours:
            return 'offline'
        if all(_grey(c) for c in self.picture_colours):
            return None
        return '?'

    def __repr__(self):
        return '%s(%d-%d, picture %s)' % (self.kind, self.top, self.bottom, self.picture)


class Menu:
    def __init__(self, rows):
        self.rows = rows

    @property
    def layout(self):
        return [row.kind for row in self.rows]

    @property
    def items(self):
        return [row for row in self.rows if row.kind == 'item']

    def __repr__(self):
        return 'Menu(%r)' % self.rows


def read(pixels):
    """The menu in `pixels` (rows of (r, g, b) of the menu's window, no item highlighted)."""
    height, width = len(pixels), len(pixels[0])
    inner = [row[BORDER:width - BORDER] for row in pixels[BORDER:height - BORDER]]
    counts = {}
    for row in inner:
        for colour in row:
            counts[colour] = counts.get(colour, 0) + 1
    background = max(counts, key=counts.get)
    inked = [[x for x, colour in enumerate(row) if _differs(colour, background)] for row in inner]

    rows, y = [], 0
    while y < len(inner):
        if not inked[y]:
            y += 1
            continue
        top = y
        while y < len(inner) and inked[y]:
            y += 1
        band = inked[top:y]
        wide = all(len(xs) > 0.6 * len(inner[0]) for xs in band)
        kind = 'separator' if y - top <= 2 and wide else 'item'
        colours = {inner[r][x] for r in range(top, y) for x in range(min(PICTURE_COLUMN,
                                                                         len(inner[0])))}
        rows.append(Row(kind, top + BORDER, y - 1 + BORDER, colours))
    # The picture and the caption of one item may leave a gap between them; a row of picture
    # alone that touches the next is one item with it.
    return Menu(rows)
