<?xml version="1.0"?>
<root progname="KESU" modulename="G1">
	<input>
		<geom wand_hw="3,5" wand_dwo="25" anzahl="2.5" breite=" 2.5 " _t="ddid" />
	</input>
</root>
