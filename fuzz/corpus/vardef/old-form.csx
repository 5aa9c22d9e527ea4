<?xml version="1.0"?>
<root>
	<input>
		<vardef numOfVars="5" _t="i">
			<var idx="0" bHeader="1" name="Vorwerte" _t="ii" />
			<var idx="1" bHeader="0" name="Breite" shortName="b" val="2.5" unit="m" _t="iissds" />
			<var idx="2" bHeader="0" name="Höhe" shortName="h" val="5" unit="m" _t="iissds">
				<val exp="b*2" />
			</var>
			<var idx="2" bHeader="1" name="doppelt" _t="ii" />
			<var idx="7" bHeader="0" name="außerhalb" shortName="z" _t="iiss" />
			<var idx="-1" bHeader="1" name="davor" _t="ii" />
		</vardef>
	</input>
</root>
