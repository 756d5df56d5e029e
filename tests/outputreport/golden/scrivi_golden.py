#!/usr/bin/env python3
# Writes the expected report definitions of the golden tests, line by line as the report
# library's project format for these definitions is laid out; it does not run the program.
# The files are Windows-1252 with CR LF. Q is the text quote (code 168).
import os

Q = "\u00a8"
here = os.path.dirname(os.path.abspath(__file__))


def store(name, lines):
    with open(os.path.join(here, name), "wb") as f:
        for line in lines:
            f.write(line.encode("cp1252") + b"\r\n")


def description_advanced():
    return ["[List description]", "[Description]", " Text=Report", " FileVersion=3", " Units=SCM-Units",
            " TextQuote.Start=168", " TextQuote.End=168", " Created=08/09/1999, 08:59:15",
            " CreatedByApp=FORMEDIT.EXE [1.00]", " CreatedByDLL=CMBTL6.DLL [6.042]",
            " LastModified=09/09/1999, 10:37:37", " LastModifiedByApp=VEREZ.EXE []",
            " LastModifiedByDLL=CMBTL6.DLL [6.042]"]


def layout(x, y, o):
    return ["[Layout]", " P1.Template=", " P2.Template=", " xOffset=0", " yOffset=0", " xSize=%s" % x,
            " ySize=%s" % y, " P1.xOffset=0", " P1.yOffset=0", " P1.xSize=%s" % x, " P1.ySize=%s" % y,
            " P2.xOffset=0", " P2.yOffset=0", " P2.xSize=%s" % x, " P2.ySize=%s" % y, " xGrid=1000",
            " yGrid=1000", " GridShow=FALSE", " GridSnap=FALSE", " PhysicalPage=TRUE", " P1.PhysicalPage=TRUE",
            " P2.PhysicalPage=TRUE", " Orientation=%s" % o, " P1.Orientation=%s" % o, " P2.Orientation=%s" % o,
            " EnhancedExpressions=TRUE", " EnhancedOldExpressions=FALSE", " Decimals=2",
            " DefFont={(0,0,0),12,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}"]


def sums(summe_from_26):
    out = ["[SumVariables]"]
    for k in range(1, 51):
        name = "Summe" if summe_from_26 and k >= 26 else "Sum"
        out.append(" Sum%d=@%s%02d;F;" % (k, name, k))
    return out


def layers():
    return ["[Layer]", " Name=Base", " Condition=", " WorkspaceColor=(0,0,0)", " Visible=TRUE", " LayerID=0",
            "[Layer]", " Name=First Page", " Condition=Page() = 1", " WorkspaceColor=(0,128,64)", " Visible=TRUE",
            " LayerID=1",
            "[Layer]", " Name=Following Pages", " Condition=Page() <> 1", " WorkspaceColor=(0,0,255)",
            " Visible=TRUE", " LayerID=2"]


def list_object(rect, font):
    return ["[Object]", " ObjectID=6", " ObjectName=Elenco", " Identifier=", rect, " FgColor=(0,0,0)",
            " BkColor=(255,255,128)", " Locked=FALSE", " UserLocked=FALSE", " Condition=", " LinkID=4",
            " LinkToID=0", " LinkMode=32", " LinkTest=-1948", " LayerID=0", " GroupID=0", font,
            " bFooterOnBottom=FALSE", " bFillBottom=FALSE", " bTransparent=TRUE",
            " [ColumnsX]", "  {", "  bStripes=FALSE", "  StripesRaster=2", "  StripesRasterColor=(255,255,0)",
            "  bWrapAllowed=FALSE", "  }"]


def frames(n):
    return ["  Frame%d=,Show=TRUE,Width=0,SpaceOut=0" % i for i in range(n)]


def group_columns():
    return [" [GroupColumnsX]", "  {", "  DataLineMustFollow=TRUE", "  }"]


def text_object(rect, text):
    return ["[Object]", " ObjectID=1", " ObjectName=Testo", " Identifier=", rect, " FgColor=(0,0,0)",
            " BkColor=(255,255,255)", " Locked=FALSE", " UserLocked=FALSE", " Condition=", " LinkID=3",
            " LinkToID=0", " LinkMode=32", " LinkTest=-15880", " LayerID=0", " GroupID=0",
            " bWYSIWYGDialog=TRUE", " bPageWrap=FALSE", " [Lines]", "  {",
            "  ,OptimSpaces=TRUE,Text=" + Q + text + Q, "  }"]


# The notice on the first page of the visible columns the width left out, in the print font's
# italics.
def left_out_object(landscape, text, font):
    rect = " Rect=(12200,196700,239000,204100)" if landscape else " Rect=(12200,276700,158000,284100)"
    return ["[Object]", " ObjectID=1", " ObjectName=ColonneEscluse", " Identifier=", rect, " FgColor=(0,0,0)",
            " BkColor=(255,255,255)", " Locked=FALSE", " UserLocked=FALSE", " Condition=", " LinkID=5",
            " LinkToID=0", " LinkMode=32", " LinkTest=0", " LayerID=1", " GroupID=0", font,
            " bWYSIWYGDialog=TRUE", " bPageWrap=FALSE", " [Lines]", "  {",
            "  ,OptimSpaces=TRUE,Text=" + Q + '"' + text + '"' + Q, "  }"]


def user_variables():
    out = ["[UserVariables]"]
    out += [" User%d=@User%02d" % (k, k) for k in range(1, 51)]
    out += [" User%d=@Utente%02d" % (k, k - 50) for k in range(51, 101)]
    return out


PAGE_NUMBER = '"Pagina n\u00b0 "+str$(Page(),2,0)'
DETAIL = ",Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=" + Q
DETAIL_FIT = ",Separator=TRUE,Fit=1,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=" + Q
TOT_HEAD = ",Separator=TRUE,SepWidth=0,Expression=TRUE,"
TOT_SPACE = ",Space=(1000,500,1000,500),bRTF=FALSE,Text=" + Q
ONE_SPACE = '" "' + Q
HEADER = ",Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=" + Q + '"'

# Portrait, page numbers, extended memos, Arial 8 regular: eleven columns, the third hidden, ten
# visible of width 10; the tenth visible one (ULTIMA) passes the width limit in every block.
ARIAL8 = " Font={(0,0,0),8,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}"
ARIAL8_TOT = " Font={(0,0,0),8,-11,0,0,0,700,0,0,0,0,3,2,1,34,Arial}"
portrait = description_advanced() + layout(210000, 296300, 1) + ["[UserSection]"] + sums(False) + layers()
portrait += list_object(" Rect=(11600,27400,193600,269400)", ARIAL8)
portrait += [" [Columns]", "  {",
             "  ,Width=20000" + DETAIL + "CODICE" + Q,
             "  ,Width=20000,Align=2" + DETAIL + 'Fstr$(PREZZO,"---,---,---,--&.##",1)' + Q,
             "  ,Width=20000,Align=2" + DETAIL + 'Fstr$(PEZZI,"---,---,---,---",1)' + Q,
             "  ,Width=20000" + DETAIL_FIT + "NOTE" + Q,
             "  ,Width=20000,Align=2" + DETAIL + 'Fstr$(PESO,"---,---,---,--&.###",1)' + Q,
             "  ,Width=20000,Align=2" + DETAIL + "IMPORTO" + Q,
             "  ,Width=20000" + DETAIL + "ARRIVO" + Q,
             "  ,Width=20000,Align=2" + DETAIL + 'Fstr$(CLASSE,"---,---,---,---",1)' + Q,
             "  ,Width=20000,Align=2" + DETAIL + 'Fstr$(CAMBIO,"---,---,---,--&.######",1)' + Q]
portrait += frames(10) + ["  LFont=default", "  LCondition=TipoRiga='DETTAGLI'", "  IgnoreEmpty=1", "  }"]
portrait += [" [Columns1]", "  {",
             "  ,Width=20000" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + ONE_SPACE,
             "  ,Width=20000,Align=2" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + 'Fstr$(Totale.PREZZO,"---,---,---,--&.##",1)' + Q,
             "  ,Width=20000,Align=2" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + 'Fstr$(Totale.PEZZI,"---,---,---,---",1)' + Q,
             "  ,Width=20000" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + ONE_SPACE,
             "  ,Width=20000,Align=2" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + ONE_SPACE,
             "  ,Width=20000,Align=2" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + "Totale.IMPORTO" + Q,
             "  ,Width=20000" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + ONE_SPACE,
             "  ,Width=20000,Align=2" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + ONE_SPACE,
             "  ,Width=20000,Align=2" + TOT_HEAD + ARIAL8_TOT + TOT_SPACE + ONE_SPACE]
portrait += frames(10) + ["  LFont=default", "  LCondition=TipoRiga='TOTALI'", "  IgnoreEmpty=1", "  }"]
portrait += [" [HeaderColumns]", "  {"]
portrait += ["  ,Width=20000" + HEADER + name + '"' + Q
             for name in ["CODICE", "PREZZO", "PEZZI", "NOTE", "PESO", "IMPORTO", "ARRIVO", "CLASSE", "CAMBIO"]]
portrait += frames(10) + ["  LFont=default", "  LCondition=", "  IgnoreEmpty=1", "  }"]
portrait += group_columns()
portrait += text_object(" Rect=(161600,276700,188500,284100)", PAGE_NUMBER)
portrait += text_object(" Rect=(12200,7900,194400,13400)", "Titolo")
portrait += text_object(" Rect=(12200,17000,194400,25400)", "Note")
portrait += left_out_object(False, "Colonne non stampate per mancanza di spazio: 1 su 10 (ULTIMA)",
                            " Font={(0,0,0),8,-16,0,0,0,400,255,0,0,0,0,0,0,0,Arial}")
portrait += user_variables()
store("avanzato_verticale.lst", portrait)

# Landscape, no page numbers, memos not extended, no totalled column, Courier New 10 bold,
# italic, underlined, struck out, colour 0x00336699: widths 2 and 3, and the running sum
# passing the landscape limit at GRANDE (DOPO stays out although it is narrow).
COURIER = " Font={(153,102,51),10,-16,0,0,0,700,255,1,1,0,0,0,0,0,Courier New}"
COURIER_TOT = " Font={(153,102,51),10,-11,0,0,0,700,255,1,1,0,3,2,1,34,Courier New}"
landscape = description_advanced() + layout(296300, 210000, 2) + ["[UserSection]"] + sums(False) + layers()
landscape += list_object(" Rect=(11600,27400,269400,193600)", COURIER)
landscape += [" [Columns]", "  {",
              "  ,Width=20000" + DETAIL + "A" + Q,
              "  ,Width=6000,Align=2" + DETAIL + 'Fstr$(B3,"---,---,---,--&.##",1)' + Q,
              "  ,Width=50000" + DETAIL + "DESCRIZIONE" + Q,
              "  ,Width=60000" + DETAIL + "MEMO" + Q,
              "  ,Width=20000,Align=2" + DETAIL + 'Fstr$(VAL,"---,---,---,--&.##",1)' + Q]
landscape += frames(7) + ["  LFont=default", "  LCondition=TipoRiga='DETTAGLI'", "  IgnoreEmpty=1", "  }"]
landscape += [" [Columns1]", "  {",
              "  ,Width=20000" + TOT_HEAD + COURIER_TOT + TOT_SPACE + ONE_SPACE,
              "  ,Width=6000,Align=2" + TOT_HEAD + COURIER_TOT + TOT_SPACE + ONE_SPACE,
              "  ,Width=50000" + TOT_HEAD + COURIER_TOT + TOT_SPACE + ONE_SPACE,
              "  ,Width=60000" + TOT_HEAD + COURIER_TOT + TOT_SPACE + ONE_SPACE,
              "  ,Width=20000,Align=2" + TOT_HEAD + COURIER_TOT + TOT_SPACE + ONE_SPACE]
landscape += frames(7) + ["  LFont=default", "  LCondition=TipoRiga='TOTALI'", "  IgnoreEmpty=1", "  }"]
landscape += [" [HeaderColumns]", "  {",
              "  ,Width=20000" + HEADER + "A" + '"' + Q,
              "  ,Width=6000" + HEADER + "B3" + '"' + Q,
              "  ,Width=50000" + HEADER + "DESCRIZIONE" + '"' + Q,
              "  ,Width=60000" + HEADER + "MEMO" + '"' + Q,
              "  ,Width=20000" + HEADER + "VAL" + '"' + Q]
landscape += frames(7) + ["  LFont=default", "  LCondition=", "  IgnoreEmpty=1", "  }"]
landscape += group_columns()
landscape += text_object(" Rect=(12200,7900,194400,13400)", "Titolo")
landscape += text_object(" Rect=(12200,17000,194400,25400)", "Note")
landscape += left_out_object(True, "Colonne non stampate per mancanza di spazio: 2 su 7 (GRANDE, DOPO)", COURIER)
landscape += user_variables()
store("avanzato_orizzontale.lst", landscape)

# The one-record view printed: no totals block; page number in portrait.
record = description_advanced() + layout(210000, 296300, 1) + ["[UserSection]"] + sums(False) + layers()
record += list_object(" Rect=(11600,27400,193600,269400)", ARIAL8)
record += [" [Columns]", "  {",
           "  ,Width=80000" + DETAIL + "NomeCampo" + Q,
           "  ,Width=90000" + DETAIL + "Dato" + Q]
record += frames(2) + ["  LFont=default", "  LCondition=TipoRiga='DETTAGLI'", "  IgnoreEmpty=1", "  }"]
record += [" [HeaderColumns]", "  {",
           "  ,Width=80000" + HEADER + "NomeCampo" + '"' + Q,
           "  ,Width=90000" + HEADER + "Dato" + '"' + Q]
record += frames(2) + ["  LFont=default", "  LCondition=", "  IgnoreEmpty=1", "  }"]
record += group_columns()
record += text_object(" Rect=(161600,276700,188500,284100)", PAGE_NUMBER)
record += text_object(" Rect=(12200,7900,194400,13400)", "Titolo")
record += text_object(" Rect=(12200,17000,194400,25400)", "Note")
record += user_variables()
store("avanzato_vistarecord.lst", record)

# The simple definition with Arial 8 regular.
simple = ["[List description]", "[Description]", " Text=Stampa Query", " FileVersion=3", " Units=SCM-Units",
          " TextQuote.Start=168", " TextQuote.End=168", " Created=20/09/1999, 15:48:25",
          " CreatedByApp=FORMEDIT.EXE [1.00]", " CreatedByDLL=CMBTL6.DLL [6.042]",
          " CreatedByUser=ADMINISTRATOR on IXO6", " LastModified=20/01/2000, 17:46:46",
          " LastModifiedByApp=VOLTIX.EXE []", " LastModifiedByDLL=CM32L6.DLL [6.042]",
          " LastModifiedByUser=ADMINISTRATOR on IXO6"]
simple += layout(210000, 296900, 1)
simple += ["[UserSection]"] + sums(True) + layers()
simple += ["[Object]", " ObjectID=6", " ObjectName=Elenco", " Identifier=", " Rect=(12000,6000,196700,276700)",
           " FgColor=(255,255,255)", " BkColor=(255,255,255)", " Locked=FALSE", " UserLocked=FALSE", " Condition=",
           " LinkID=14", " LinkToID=0", " LinkMode=32", " LinkTest=-26860", " LayerID=0", " GroupID=0", ARIAL8,
           " bFooterOnBottom=FALSE", " bFillBottom=FALSE", " bTransparent=TRUE"]
simple += [" [ColumnsX]", "  {", "  bStripes=FALSE", "  StripesRaster=1", "  StripesRasterColor=(192,192,192)",
           "  bWrapAllowed=FALSE", "  }"]
simple += [" [Columns]", "  {",
           "  ,Width=269000,Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text="
           + Q + "Descrizione" + Q,
           "  Frame0=,Show=TRUE,Width=0,SpaceOut=0", "  Frame1=,Show=TRUE,Width=0,SpaceOut=0",
           "  Frame2=,Show=TRUE,Width=0,SpaceOut=0", "  Frame3=,Show=TRUE,Width=0,SpaceOut=0",
           "  LFont=default", "  LCondition=", "  IgnoreEmpty=1", "  }"]
simple += group_columns()
simple += user_variables()
store("standard.lst", simple)
